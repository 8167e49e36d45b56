/*
 * Checks what Database->TableColumns reports for a table: one row per column, holding its name, a
 * FieldType code, key and null flags and a declared length. Read copies those rows into a vector
 * for the tests that compare columns by position; others look at the row set itself or expect a
 * DatabaseException. Tests of the TableColumns suite branch on OnPostgreSQL() where the two
 * databases differ, while TableColumnsOnSQLite holds those that rely on SQLite's schema names and
 * declared types. The FieldTypeCodes tests need no database, and the UseSchema test covers finding
 * tables without their schema.
 */
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "support/ContractTest.h"

#include <gtest/gtest.h>

namespace {

class TableColumns : public ContractTest
{
protected:
    // One reported column as plain values, so that a test can look at columns in any order after
    // the row set has moved past them. Read fills it by position: a member moved here must move
    // there too.
    struct Info
    {
        QString name;
        int type;
        bool primary;
        bool notNull;
        // 0 when the type declares no length. For DECIMAL(10, 2) it is the first number, 10; the
        // scale is not reported.
        qint64 length;
        // The column's position as text, counted from "0"; empty on PostgreSQL, whose row set has
        // no such column.
        QString cid;
    };

    // Starts at the row where the row set stands when it is returned and goes forward once. An
    // unknown table gives no empty vector: TableColumns throws, and the exception passes through.
    std::vector<Info> Read(const QString& table)
    {
        std::vector<Info> result;
        RowSetPtr rows = Database->TableColumns(table);
        while (!rows->AfterLastRow()) {
            result.push_back({rows->Column(QStringLiteral("ColumnName")).StringValue(),
                              static_cast<int>(rows->Column(QStringLiteral("FieldType")).IntegerValue()),
                              rows->Column(QStringLiteral("IsPrimary")).BooleanValue(),
                              rows->Column(QStringLiteral("NotNull")).BooleanValue(),
                              rows->Column(QStringLiteral("Length")).IntegerValue(),
                              rows->ColumnIndex(QStringLiteral("cid")) < 0
                                  ? QString()
                                  : rows->Column(QStringLiteral("cid")).StringValue()});
            rows->MoveToNextRow();
        }
        return result;
    }
};

// PostgreSQL folds unquoted names to lower case while SQLite keeps them as declared, so the tests
// shared by both compare names without regard to case.
bool SameName(const QString& name, const QString& expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

// Declared types as SQLite takes them, and its schema names.
class TableColumnsOnSQLite : public TableColumns
{
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(TableColumns);
// Gives the suite a single parameter, so each of its tests runs once, on SQLite. "Only" becomes
// the prefix of the test names and DatabaseKindName makes their suffix.
INSTANTIATE_TEST_SUITE_P(Only, TableColumnsOnSQLite, ::testing::Values(DatabaseKind::SQLite), DatabaseKindName);

TEST_P(TableColumns, OfBooks)
{
    const std::vector<Info> columns = Read(QStringLiteral("Books"));
    // An ASSERT, since the indexes below, up to 21, would read past the end of a shorter vector.
    ASSERT_EQ(columns.size(), 22u);
    EXPECT_TRUE(SameName(columns[0].name, QStringLiteral("BookID")));
    // Only the group is checked, so the code for a 16, 32 or 64 bit integer passes whichever the
    // database reports for its key.
    EXPECT_TRUE(FieldType::IsInteger(columns[0].type));
    EXPECT_TRUE(columns[0].primary);
    EXPECT_TRUE(SameName(columns[1].name, QStringLiteral("BookName")));
    EXPECT_EQ(columns[1].type, FieldType::Text);
    EXPECT_FALSE(columns[1].primary);
    EXPECT_TRUE(columns[1].notNull);
    EXPECT_FALSE(columns[2].notNull);
    EXPECT_TRUE(SameName(columns[4].name, QStringLiteral("SeriesNumber")));
    EXPECT_TRUE(FieldType::IsInteger(columns[4].type));
    EXPECT_TRUE(SameName(columns[15].name, QStringLiteral("BorrowDate")));
    EXPECT_EQ(columns[15].type, FieldType::Date);
    for (const Info& column : columns)
        EXPECT_EQ(column.length, 0) << column.name.toStdString();
    // "cid" is SQLite's alone.
    EXPECT_EQ(columns[0].cid, OnPostgreSQL() ? QString() : QStringLiteral("0"));
    EXPECT_EQ(columns[21].cid, OnPostgreSQL() ? QString() : QStringLiteral("21"));
}

TEST_P(TableColumns, TheColumnNamesAndValueKinds)
{
    RowSetPtr rows = Database->TableColumns(QStringLiteral("Books"));
    // The index of the last column, not a count: 4 means five columns, and "cid" makes a sixth at
    // index 5.
    ASSERT_EQ(rows->LastColumnIndex(), OnPostgreSQL() ? 4 : 5);
    EXPECT_EQ(rows->ColumnName(0), QStringLiteral("ColumnName"));
    EXPECT_EQ(rows->ColumnName(1), QStringLiteral("FieldType"));
    EXPECT_EQ(rows->ColumnName(2), QStringLiteral("IsPrimary"));
    EXPECT_EQ(rows->ColumnName(3), QStringLiteral("NotNull"));
    EXPECT_EQ(rows->ColumnName(4), QStringLiteral("Length"));
    // typeId looks at the kind held in the QVariant, so an equal number stored as a plain int
    // would fail.
    EXPECT_EQ(rows->ColumnAt(1).Value().typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows->ColumnAt(4).Value().typeId(), QMetaType::LongLong);
    if (!OnPostgreSQL()) {
        EXPECT_EQ(rows->ColumnName(5), QStringLiteral("cid"));
        EXPECT_EQ(rows->ColumnAt(5).Value().typeId(), QMetaType::QString);
    }
    EXPECT_EQ(rows->RowCount(), 22);
}

TEST_P(TableColumnsOnSQLite, WithASchemaPrefixAndAnyCase)
{
    EXPECT_EQ(Read(QStringLiteral("main.Books")).size(), 22u);
    EXPECT_EQ(Read(QStringLiteral("MAIN.books")).size(), 22u);
    EXPECT_EQ(Read(QStringLiteral("\"main\".\"Books\"")).size(), 22u);
    EXPECT_EQ(Read(QStringLiteral("books")).size(), 22u);
}

TEST_P(TableColumnsOnSQLite, DeclaredLengthsTypesAndCompositeKeys)
{
    // The key is a constraint of the table, so A and C must both be marked although neither
    // carries PRIMARY KEY itself. F has no declared type, which SQLite allows, and is reported as
    // Unknown.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Mixed (A VARCHAR(40), B DECIMAL(10, 2), C "
                                        "BIGINT, D BOOLEAN, E DATETIME, F, G REAL NOT NULL, "
                                        "PRIMARY KEY (A, C))"));
    const std::vector<Info> columns = Read(QStringLiteral("Mixed"));
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns[0].type, FieldType::Char);
    EXPECT_EQ(columns[0].length, 40);
    EXPECT_TRUE(columns[0].primary);
    EXPECT_EQ(columns[1].type, FieldType::Decimal);
    EXPECT_EQ(columns[1].length, 10);
    EXPECT_EQ(columns[2].type, FieldType::Int64);
    EXPECT_TRUE(columns[2].primary);
    EXPECT_EQ(columns[3].type, FieldType::Boolean);
    EXPECT_EQ(columns[4].type, FieldType::Timestamp);
    EXPECT_EQ(columns[5].type, FieldType::Unknown);
    EXPECT_EQ(columns[6].type, FieldType::Double);
    EXPECT_TRUE(columns[6].notNull);
}

TEST_P(TableColumns, HostileNamesAreValuesNotSQL)
{
    // The first name would close a quoted literal and the second a quoted identifier, so both ways
    // of pasting a name into SQL are tried. Taken as a value, each is merely a table that does not
    // exist, and the 12 books are still there afterwards.
    EXPECT_THROW(Database->TableColumns(QStringLiteral("Books'); DROP TABLE Books; --")), DatabaseException);
    EXPECT_THROW(Database->TableColumns(QStringLiteral("Books\"); DROP TABLE Books; --")), DatabaseException);
    EXPECT_EQ(Library->BookCount(), 12);
}

TEST_P(TableColumnsOnSQLite, ADottedNameThatIsNoSchemaIsOneTableName)
{
    // The quotes make the dot part of the name; without them SQLite would look for a schema "we"
    // and the CREATE would fail.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE \"we.ird\" (X INTEGER PRIMARY KEY)"));
    EXPECT_EQ(Read(QStringLiteral("we.ird")).size(),
              1u); // "we" is no schema: the whole name is the table
}

TEST_P(TableColumns, AnUnknownTableThrows)
{
    try {
        Database->TableColumns(QStringLiteral("Nope"));
        // FAIL records the failure and returns from the test; it does not end up in the catch
        // below.
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Kind(), DatabaseError::Kind::Other);
        // Both databases must give this same text, which is SQLite's own wording.
        EXPECT_EQ(error.Message(), QStringLiteral("no such table: Nope"));
    }
    // On SQLite "temp" is a real schema, so the lookup must not fall back to the Books of "main".
    EXPECT_THROW(Database->TableColumns(QStringLiteral("temp.Books")), DatabaseException);
}

TEST(FieldTypeCodes, FromDeclaredType)
{
    // Codes are written as numbers, not through the FieldType constants, so a changed constant
    // shows up here. Several names contain others with a different code: INT2, INT4 and INT8 give
    // 2, 3 and 19, and DATETIME gives 10 although it begins with DATE, 8. Empty, blank and
    // unrecognised types give 0.
    const std::vector<std::pair<const char*, int>> cases = {
        {"", 0},
        {"  ", 0},
        {"INTEGER", 3},
        {"int", 3},
        {"MEDIUMINT", 3},
        {"INT4", 3},
        {"BIGINT", 19},
        {"INT8", 19},
        {"UNSIGNED BIG INT", 19},
        {"SMALLINT", 2},
        {"TINYINT", 2},
        {"INT2", 2},
        {"TEXT", 5},
        {"CLOB", 5},
        {"CHAR(10)", 4},
        {"VARCHAR(255)", 4},
        {"NVARCHAR(20)", 4},
        {"CHARACTER(20)", 4},
        {"NATIVE CHARACTER(70)", 4},
        {"REAL", 7},
        {"FLOAT", 7},
        {"DOUBLE", 7},
        {"DOUBLE PRECISION", 7},
        {"NUMERIC", 13},
        {"DECIMAL(10,5)", 13},
        {"NUMBER", 13},
        {"BLOB", 15},
        {"VARBINARY", 14},
        {"DATE", 8},
        {"TIME", 9},
        {"DATETIME", 10},
        {"TIMESTAMP", 10},
        {"BOOLEAN", 12},
        {"bool", 12},
        {"CURRENCY", 11},
        {"MONEY", 11},
        {"JSON", 0},
    };
    for (const auto& [declared, code] : cases)
        EXPECT_EQ(FieldType::FromDeclaredType(QString::fromLatin1(declared)), code) << declared;
}

TEST(FieldTypeCodes, Groups)
{
    for (int code : {2, 3, 19})
        EXPECT_TRUE(FieldType::IsInteger(code)) << code;
    for (int code : {4, 5, 18})
        EXPECT_TRUE(FieldType::IsText(code)) << code;
    for (int code : {6, 7, 13})
        EXPECT_TRUE(FieldType::IsFloatingPoint(code)) << code;
    for (int code : {14, 15, 16, 17})
        EXPECT_TRUE(FieldType::IsBinary(code)) << code;
    // These belong to no group: dates, times, currency and booleans count neither as integers nor
    // as floating point.
    for (int code : {0, 8, 9, 10, 11, 12}) {
        EXPECT_FALSE(FieldType::IsInteger(code) || FieldType::IsText(code) || FieldType::IsFloatingPoint(code)
                     || FieldType::IsBinary(code))
            << code;
    }
    // Blanks inside the parentheses are skipped, and a type without parentheses has length 0.
    EXPECT_EQ(FieldType::DeclaredLength(QStringLiteral("VARCHAR( 12 )")), 12);
    EXPECT_EQ(FieldType::DeclaredLength(QStringLiteral("TEXT")), 0);
}

// A schema-qualified table of the settings is found through the server's
// search path; a library file keeps the schema in the name ("main.Books").
class UseSchema : public ContractTest
{
};
INSTANTIATE_CONTRACT_TESTS(UseSchema);

TEST_P(UseSchema, MakesUnqualifiedNamesFindTheSchemasTablesWhereThereAreSchemas)
{
    // SQLite has no search path to set: UseSchema answers false and the qualified name goes on
    // working.
    if (!OnPostgreSQL()) {
        EXPECT_FALSE(Database->UseSchema(QStringLiteral("main")));
        EXPECT_GT(Database->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM main.Books"))->ColumnAt(0).IntegerValue(),
                  0);
        return;
    }
    // A name that would end the statement were it not quoted.
    const QString schema = QStringLiteral("shelf\"; DROP TABLE \"Books");
    const QString quoted = Database->QuotedName(schema);
    // Dropping first clears what a run that stopped before the last line left behind. arg()
    // replaces every %1, so the quoted name goes into all four statements.
    Database->ExecuteSQL(
        QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1; CREATE TABLE %1.\"Kept\" (n integer); "
                       "INSERT INTO %1.\"Kept\" VALUES (7)")
            .arg(quoted));
    // UseSchema takes the plain name; only SQL text put together by hand needs the quoted one.
    EXPECT_TRUE(Database->UseSchema(schema));
    EXPECT_EQ(Database->SelectSQL(QStringLiteral("SELECT n FROM \"Kept\""))->ColumnAt(0).IntegerValue(), 7);
    Database->ExecuteSQL(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoted));
}
