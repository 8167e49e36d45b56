/*
 * Checks on SQLite what SelectSQL and ExecuteSQL give back and refuse: the Qt type of each value,
 * column types and names, NULL, bound values, empty results and wrong calls. SetUp adds a table,
 * Kinds, with one row of filled columns and one row of NULLs, which the type tests read; the
 * others use Books or tables of their own. Column names and types belong to the result and stay
 * available without a row, while reading a value needs a current row. Effects on the database are
 * read back through the Library helper.
 */
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "support/LibraryTest.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class Select : public LibraryTest
{
protected:
    void SetUp() override
    {
        // V is declared without a type, so its column type has to come from the value stored in
        // it.
        Database->ExecuteSQL(QStringLiteral(
            "CREATE TABLE Kinds (K INTEGER PRIMARY KEY, I INTEGER, R REAL, T TEXT, B BLOB, N NUMERIC, D DATE, V)"));
        // K is left out, so SQLite numbers this first row 1. The integer is 2^53 + 1, which a
        // double cannot hold: a detour through one would give 9007199254740992. The length 3 is
        // needed because the bytes start with a zero, where a plain C string would end.
        Database->ExecuteSQL(QStringLiteral("INSERT INTO Kinds (I, R, T, B, N, D, V) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {qlonglong(9007199254740993LL), 2.5, QStringLiteral("text"), QByteArray("\x00\x01\xff", 3),
                              12, QStringLiteral("2026-12-13"), 7});
        // Only the key is given, so every other column of row 2 is NULL.
        Database->ExecuteSQL(QStringLiteral("INSERT INTO Kinds (K) VALUES (2)"));
    }
};

} // namespace

TEST_F(Select, StorageClassesBecomeQtTypes)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT I, R, T, B FROM Kinds WHERE K = 1"));
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->ColumnAt(0).Value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows->ColumnAt(0).Value().toLongLong(), 9007199254740993LL);
    EXPECT_EQ(rows->ColumnAt(1).Value().typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rows->ColumnAt(1).Value().toDouble(), 2.5);
    EXPECT_EQ(rows->ColumnAt(2).Value().typeId(), QMetaType::QString);
    EXPECT_EQ(rows->ColumnAt(2).Value().toString(), QStringLiteral("text"));
    EXPECT_EQ(rows->ColumnAt(3).Value().typeId(), QMetaType::QByteArray);
    // Comparing all three bytes shows that the zero byte did not cut the value short.
    EXPECT_EQ(rows->ColumnAt(3).Value().toByteArray(), QByteArray("\x00\x01\xff", 3));
}

TEST_F(Select, ColumnTypesComeFromTheDeclaredTypeElseTheStorageClass)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral(
        "SELECT K, I, R, T, B, N, D, V, 1 + 1 AS Sum, 'x' AS Letter, 0.5 AS Half FROM Kinds WHERE K = 1"));
    // A column declared INTEGER gives Integer, while an undeclared whole number further down gives
    // Int64.
    EXPECT_EQ(rows->ColumnType(0), FieldType::Integer);
    EXPECT_EQ(rows->ColumnType(1), FieldType::Integer);
    EXPECT_EQ(rows->ColumnType(2), FieldType::Double);
    EXPECT_EQ(rows->ColumnType(3), FieldType::Text);
    EXPECT_EQ(rows->ColumnType(4), FieldType::Blob);
    // The stored value is the whole number 12, yet the declared NUMERIC decides the type.
    EXPECT_EQ(rows->ColumnType(5), FieldType::Decimal);
    // SQLite has no storage class for dates and keeps this one as text; only the declaration makes
    // it a Date.
    EXPECT_EQ(rows->ColumnType(6), FieldType::Date);
    EXPECT_EQ(rows->ColumnType(7), FieldType::Int64); // no declared type: the value's storage class
    EXPECT_EQ(rows->ColumnType(8), FieldType::Int64);
    EXPECT_EQ(rows->ColumnType(9), FieldType::Text);
    EXPECT_EQ(rows->ColumnType(10), FieldType::Double);
    EXPECT_EQ(rows->ColumnAt(6).Type(), FieldType::Date);
    EXPECT_EQ(rows->Column(QStringLiteral("Sum")).Type(), FieldType::Int64);
}

TEST_F(Select, NullIsAnInvalidVariantAndAnEmptyString)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT I, R, T, B, D FROM Kinds WHERE K = 2"));
    // LastColumnIndex is the last valid index, not a count, hence the <=.
    for (int i = 0; i <= rows->LastColumnIndex(); ++i) {
        const DatabaseColumn& column = rows->ColumnAt(i);
        EXPECT_FALSE(column.Value().isValid()) << i;
        EXPECT_TRUE(column.IsNull()) << i;
        EXPECT_TRUE(column.StringValue().isEmpty()) << i;
        // For NULL the typed getters return a plain default and do not throw, so 0 or false alone
        // cannot be told from a stored value; IsNull can.
        EXPECT_EQ(column.IntegerValue(), 0) << i;
        EXPECT_EQ(column.DoubleValue(), 0.0) << i;
        EXPECT_FALSE(column.BooleanValue()) << i;
        EXPECT_FALSE(column.DateTimeValue().isValid()) << i;
        EXPECT_TRUE(column.PictureValue().isNull()) << i;
    }
}

TEST_F(Select, AnEmptyTextIsNotNull)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT '' AS Empty"));
    // StringValue is empty for NULL and for '' alike, so the difference must survive in IsNull and
    // in the variant.
    EXPECT_FALSE(rows->ColumnAt(0).IsNull());
    EXPECT_TRUE(rows->ColumnAt(0).Value().isValid());
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QString());
}

TEST_F(Select, ValuesFillThePlaceholdersInOrder)
{
    // The author fills the first placeholder and 2 the second. The comparison is strict, so a book
    // numbered 2 is left out, and two rows remain.
    RowSetPtr rows = Database->SelectSQL(
        QStringLiteral("SELECT BookName FROM Books WHERE Author = ? AND SeriesNumber > ? ORDER BY SeriesNumber"),
        {QStringLiteral("Arthur Conan Doyle"), 2});
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QStringLiteral("The Adventures of Sherlock Holmes"));
    rows->MoveToNextRow();
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QStringLiteral("The Hound of the Baskervilles"));
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
}

TEST_F(Select, AnEmptyResultIsAfterTheLastRowAtOnce)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = ?"), {-1});
    EXPECT_TRUE(rows->AfterLastRow());
    EXPECT_EQ(rows->RowCount(), 0);
    // The 22 columns of Books are known even though no row came.
    EXPECT_EQ(rows->LastColumnIndex(), 21);
    EXPECT_EQ(rows->ColumnName(1), QStringLiteral("BookName"));
    EXPECT_THROW(rows->ColumnAt(0), DatabaseException);
    // With no rows to go to, each of the four moves must leave the row set where it is, without
    // throwing.
    rows->MoveToFirstRow();
    rows->MoveToLastRow();
    rows->MoveToPreviousRow();
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    int walked = 0;
    for ([[maybe_unused]] const DatabaseRow& row : *rows)
        ++walked;
    EXPECT_EQ(walked, 0);
}

TEST_F(Select, ColumnsByNameWithoutRegardToCase)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 1"));
    EXPECT_EQ(rows->ColumnIndex(QStringLiteral("BookName")), 1);
    EXPECT_EQ(rows->ColumnIndex(QStringLiteral("bookname")), 1);
    EXPECT_EQ(rows->ColumnIndex(QStringLiteral("BOOKNAME")), 1);
    // A missing name gives -1 here, whereas Column throws for it; a caller that asks for the index
    // has to check it before use.
    EXPECT_EQ(rows->ColumnIndex(QStringLiteral("NoSuchColumn")), -1);
    EXPECT_EQ(rows->Column(QStringLiteral("author")).StringValue(), QStringLiteral("Jane Austen"));
    // The name comes back as the table spells it, not as the caller did.
    EXPECT_EQ(rows->Column(QStringLiteral("author")).Name(), QStringLiteral("Author"));
    EXPECT_EQ(rows->LastColumnIndex(), 21);
    EXPECT_EQ(rows->ColumnName(21), QStringLiteral("Review"));
}

TEST_F(Select, UnknownNamesAndIndexesThrow)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT BookID, BookName FROM Books"));
    EXPECT_THROW(rows->Column(QStringLiteral("Nope")), DatabaseException);
    // Two columns are selected, so 0 and 1 are valid and 2 is the first index beyond them.
    EXPECT_THROW(rows->ColumnAt(2), DatabaseException);
    EXPECT_THROW(rows->ColumnAt(-1), DatabaseException);
    EXPECT_THROW(rows->ColumnName(2), DatabaseException);
    EXPECT_THROW(rows->ColumnType(-1), DatabaseException);
}

TEST_F(Select, DuplicateNamesFindTheFirst)
{
    // The two names differ only in case, so a lookup by name finds the first; the second can be
    // reached only by its index.
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT 1 AS X, 2 AS x"));
    EXPECT_EQ(rows->Column(QStringLiteral("x")).IntegerValue(), 1);
    EXPECT_EQ(rows->ColumnAt(1).IntegerValue(), 2);
}

TEST_F(Select, ANonSelectStatementRunsAndGivesNoRows)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("UPDATE Books SET Room = 'Attic' WHERE BookID = 1"));
    EXPECT_TRUE(rows->AfterLastRow());
    // No columns at all, unlike a select that finds no rows, which still knows its columns.
    EXPECT_EQ(rows->LastColumnIndex(), -1);
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT Room FROM Books WHERE BookID = 1")).toString(),
              QStringLiteral("Attic"));
}

TEST_F(Select, MoreThanOneStatementIsRefused)
{
    // The second statement must be refused, not silently left out.
    EXPECT_THROW(Database->SelectSQL(QStringLiteral("SELECT 1; SELECT 2")), DatabaseException);
    // Only spaces and empty statements follow the first one, and those are allowed.
    EXPECT_NO_THROW(Database->SelectSQL(QStringLiteral("SELECT 1;  ;\n")));
    // A text without a statement gives no result to return, so it throws.
    EXPECT_THROW(Database->SelectSQL(QStringLiteral("   ")), DatabaseException);
}

TEST_F(Select, TheNumberOfValuesMustMatchThePlaceholders)
{
    try {
        // SQLite itself treats a placeholder left unbound as NULL, and this select would then
        // quietly find nothing; the missing value is reported instead.
        Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = ?"));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.ErrorNumber(), SQLITE_RANGE);
    }
    EXPECT_THROW(Database->SelectSQL(QStringLiteral("SELECT 1"), {1}), DatabaseException);
    EXPECT_THROW(Database->ExecuteSQL(QStringLiteral("UPDATE Books SET Room = ?")), DatabaseException);
    EXPECT_THROW(Database->ExecuteSQL(QStringLiteral("UPDATE Books SET Room = ?"), {1, 2}), DatabaseException);
    // The refused updates must not have run: the one short of a value would have set every Room to
    // NULL, and the one with a value too many would have left none NULL.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE Room IS NULL")).toInt(), 2);
}

TEST_F(Select, ExecuteSQLRunsSeveralStatementsTakingValuesInTurn)
{
    // The values are dealt out in order across the statements: 1 and "x" go to the first INSERT
    // and 2 to the second, giving "1x,2z". Each statement has to be prepared after the one before
    // it has run, since the INSERTs cannot be prepared until T exists.
    Database->ExecuteSQL(
        QStringLiteral("CREATE TABLE T (A, B); INSERT INTO T VALUES (?, ?); INSERT INTO T VALUES (?, 'z');"),
        {1, QStringLiteral("x"), 2});
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT group_concat(A || B, ',') FROM T")).toString(),
              QStringLiteral("1x,2z"));
}

TEST_F(Select, BoundValuesOfEveryQtKind)
{
    // No column has a declared type, so SQLite converts nothing on storing and typeof() shows what
    // was really bound.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE V (A, B, C, D, E, F, G, H)"));
    // The last three values are empty in different ways: a null QString is stored as empty text
    // and a null QByteArray as an empty blob, but an invalid QDate becomes NULL.
    Database->ExecuteSQL(QStringLiteral("INSERT INTO V VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {true, 3.25, QDate(2026, 12, 13), QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)), QVariant(),
                          QString(), QByteArray(), QDate()});
    // SQLite has no boolean storage class, so true is stored as the integer 1, and class and value
    // joined read "integer1".
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT typeof(A) || A FROM V")).toString(),
              QStringLiteral("integer1"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT B FROM V")).toDouble(), 3.25);
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT C FROM V")).toString(), QStringLiteral("2026-12-13"));
    // Date and time are stored as text with a space between them, not the T of QDateTime's ISO
    // form.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT D FROM V")).toString(), QStringLiteral("2026-12-13 15:04:05"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT typeof(E) FROM V")).toString(), QStringLiteral("null"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT typeof(F) FROM V")).toString(), QStringLiteral("text"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT typeof(G) FROM V")).toString(), QStringLiteral("blob"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT typeof(H) FROM V")).toString(), QStringLiteral("null"));
}
