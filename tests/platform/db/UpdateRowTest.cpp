/*
 * Checks Database->UpdateRow, which finds a row by the columns of one DatabaseRow and writes the
 * columns of another into it. Row builds both from short lists, Update applies them to Books, and
 * Stored reads the outcome back through Library instead of the database under test. Books starts
 * with twelve sample books, whose names, authors and rooms the tests expect wherever nothing may
 * have changed. The tests of UpdateRow run on each kind of database, those of UpdateRowOnSQLite on
 * SQLite alone.
 */
#include "platform/db/DatabaseException.h"
#include "support/ContractTest.h"
#include "support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {

// Asking a row for a column it lacks adds that column, so an empty row is filled just by naming
// its columns. An invalid QVariant stands for NULL.
DatabaseRow Row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    DatabaseRow row;
    for (const auto& [name, value] : values)
        row.Column(QString::fromLatin1(name)).SetValue(value);
    return row;
}

class UpdateRow : public ContractTest
{
protected:
    // The column is put into the statement as it stands, so an expression such as
    // typeof(SeriesNumber) works too. NULL and a row that is not there both come back as an
    // invalid value.
    QVariant Stored(const QString& column, qint64 key)
    {
        return Library->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(column), {key});
    }
    void Update(qint64 book, const DatabaseRow& values)
    {
        Database->UpdateRow(QStringLiteral("Books"), Row({{"BookID", book}}), values);
    }
};

// Row identifiers and tables without them are SQLite's.
class UpdateRowOnSQLite : public LibraryTest
{
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(UpdateRow);

TEST_P(UpdateRow, WritesTheGivenValuesIntoTheRowWithTheKey)
{
    // The name "seriesnumber" finds SeriesNumber, as the case of names does not count, and the
    // invalid value sets Review to NULL.
    Update(3, Row({{"Author", QStringLiteral("A. C. Doyle")},
                   {"seriesnumber", QStringLiteral("4")}, // text into an INTEGER column
                   {"Review", QVariant()}}));

    EXPECT_EQ(Stored(QStringLiteral("Author"), 3).toString(), QStringLiteral("A. C. Doyle"));
    // SQLite keeps a type with each value, so text could have stayed text in the INTEGER column.
    // On PostgreSQL the column's type settles this.
    if (!OnPostgreSQL()) {
        EXPECT_EQ(Stored(QStringLiteral("typeof(SeriesNumber)"), 3).toString(), QStringLiteral("integer"));
    }
    EXPECT_EQ(Stored(QStringLiteral("SeriesNumber"), 3).toLongLong(), 4);
    EXPECT_FALSE(Stored(QStringLiteral("Review"), 3).isValid());
    // Other columns and other rows are untouched.
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 3).toString(), QStringLiteral("The Adventures of Sherlock Holmes"));
    EXPECT_EQ(Stored(QStringLiteral("Author"), 4).toString(), QStringLiteral("Arthur Conan Doyle"));
    // Only one row has the new author, so the update did not reach beyond its key.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE Author = 'A. C. Doyle'")).toInt(),
              1);
}

TEST_P(UpdateRow, OnlyTheGivenColumnsAreWritten)
{
    // Someone else changes Room meanwhile; writing Genre must not overwrite it.
    Library->Execute(QStringLiteral("UPDATE Books SET Room = 'Elsewhere' WHERE BookID = 1"));
    Update(1, Row({{"Genre", QStringLiteral("Comedy")}}));
    EXPECT_EQ(Stored(QStringLiteral("Genre"), 1).toString(), QStringLiteral("Comedy"));
    // Writing back a whole row read earlier would have returned Room to "Living Room".
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Elsewhere"));
}

TEST_P(UpdateRow, TheRowIsFoundByItsKeyAsGivenEvenWhenTheKeyIsWritten)
{
    // BookID is in both rows: the key's 2 finds the book, the 200 among the values is what it
    // becomes.
    Update(2, Row({{"BookID", 200}, {"BookName", QStringLiteral("Emma, renumbered")}}));
    EXPECT_FALSE(Stored(QStringLiteral("BookName"), 2).isValid());
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 200).toString(), QStringLiteral("Emma, renumbered"));
}

// A rowid table without a declared key is found by its rowid, a table
// without rowids by all the columns of its key.
TEST_F(UpdateRowOnSQLite, TheKeyMayBeTheRowidOrSeveralColumns)
{
    struct Case
    {
        const char* table;
        const char* made;
        DatabaseRow key;
    };
    // The key of Notes is the rowid SQLite gave the second row. In Codes both rows have 'x' in A,
    // so that B has to take part in finding the row.
    const Case cases[] = {
        {"Notes", "CREATE TABLE Notes (Label TEXT); INSERT INTO Notes VALUES ('one'), ('two')", Row({{"rowid", 2}})},
        {"Codes",
         "CREATE TABLE Codes (A TEXT, B INTEGER, Label TEXT, PRIMARY KEY (A, B)) WITHOUT ROWID; "
         "INSERT INTO Codes VALUES ('x', 1, 'one'), ('x', 2, 'two')",
         Row({{"A", QStringLiteral("x")}, {"B", 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        Database->ExecuteSQL(QString::fromLatin1(c.made));
        Database->UpdateRow(table, c.key, Row({{"Label", QStringLiteral("deux")}}));
        // Reads both labels at once: had Codes been searched by A alone, this would be
        // "deux,deux".
        EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT group_concat(Label) FROM %1").arg(table)).toString(),
                  QStringLiteral("one,deux"));
    }
}

// On the server a name means what it would unquoted, so the odd names are
// made in lower case there.
TEST_P(UpdateRow, NamesAreQuoted)
{
    // The table's name holds a blank and a double quote, which SQL writes doubled inside a quoted
    // name, and "order" is a keyword. Unquoted, none of these would pass as a name.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE \"odd \"\"table\" (\"key\" INTEGER PRIMARY KEY, "
                                        "\"some value\" TEXT, \"order\" INTEGER)"));
    DatabaseRow row;
    row.Column(QStringLiteral("key")).SetValue(1);
    row.Column(QStringLiteral("Some Value")).SetValue(QStringLiteral("a"));
    row.Column(QStringLiteral("Order")).SetValue(1);
    EXPECT_EQ(Database->AddRow(QStringLiteral("Odd \"Table"), row).toLongLong(), 1);

    DatabaseRow key;
    key.Column(QStringLiteral("Key")).SetValue(1);
    DatabaseRow values;
    // A value full of SQL has to be stored as plain text. It is read back unchanged below, and the
    // count of books shows that Books is still there.
    values.Column(QStringLiteral("Some Value")).SetValue(QStringLiteral("'; DROP TABLE Books; --"));
    values.Column(QStringLiteral("order")).SetValue(2);
    Database->UpdateRow(QStringLiteral("Odd \"Table"), key, values);
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT \"some value\" FROM \"odd \"\"table\"")).toString(),
              QStringLiteral("'; DROP TABLE Books; --"));
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT \"order\" FROM \"odd \"\"table\"")).toInt(), 2);
    EXPECT_EQ(Library->BookCount(), 12);
}

TEST_P(UpdateRow, WhatCannotBeWrittenThrows)
{
    // An empty key is refused: an UPDATE without a condition would change every book.
    EXPECT_THROW(Database->UpdateRow(QStringLiteral("Books"), DatabaseRow(), Row({{"Room", QStringLiteral("x")}})),
                 DatabaseException);
    EXPECT_THROW(Update(1, Row({{"NoSuchColumn", 1}})), DatabaseException);
    EXPECT_THROW(Database->UpdateRow(QStringLiteral("Nope"), Row({{"BookID", 1}}), Row({{"Room", 1}})),
                 DatabaseException);
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Living Room"));
}

TEST_P(UpdateRow, ARowDeletedMeanwhileIsNotFound)
{
    Library->Execute(QStringLiteral("DELETE FROM Books WHERE BookID = 5"));
    try {
        // For SQL an UPDATE that matches no row is no error, so UpdateRow itself has to notice
        // that nothing was changed and throw.
        Update(5, Row({{"Room", QStringLiteral("x")}}));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("not found"))) << error.what();
    }
    // Eleven after the deletion, and still eleven: the missing book is not added instead.
    EXPECT_EQ(Library->BookCount(), 11);
}

TEST_P(UpdateRow, AConstraintFailureThrowsItsKindAndWritesNothing)
{
    try {
        // Room alone could be written, but BookName may not be NULL. Both go together or not at
        // all, so Room is expected unchanged below.
        Update(1, Row({{"Room", QStringLiteral("Hall")}, {"BookName", QVariant()}})); // NOT NULL
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Kind(), DatabaseError::Kind::Constraint);
        // The databases word this message differently, one with NOT NULL and one with null, so the
        // case is ignored.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("null"), Qt::CaseInsensitive)) << error.what();
    }
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Living Room"));
    // A corrected value saves.
    Update(1, Row({{"BookName", QStringLiteral("Fixed")}}));
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 1).toString(), QStringLiteral("Fixed"));
}

TEST_P(UpdateRow, NothingToWriteWritesNothing)
{
    // An UPDATE needs at least one column to set, so a row without columns has to be passed over,
    // not made into a statement.
    EXPECT_NO_THROW(Update(1, DatabaseRow()));
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Living Room"));
}

TEST_P(UpdateRow, InsideATransactionARollbackUndoesIt)
{
    Database->BeginTransaction();
    // The update has to join the transaction already open; if it committed by itself, the rollback
    // would come too late and "Someone" would stay.
    Update(1, Row({{"Author", QStringLiteral("Someone")}}));
    Database->RollbackTransaction();
    EXPECT_EQ(Stored(QStringLiteral("Author"), 1).toString(), QStringLiteral("Jane Austen"));
}

TEST_P(UpdateRow, ASchemaQualifiedTable)
{
    // Schema and table have to be quoted apart, since quoted as one, the name would mean a single
    // table with a dot in its name.
    Database->UpdateRow(Library->SchemaName() + QStringLiteral(".Books"), Row({{"BookID", 1}}),
                        Row({{"Room", QStringLiteral("Hall")}}));
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Hall"));
}
