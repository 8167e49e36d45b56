#include "FuzzCheck.h"

#include "library/SearchQuery.h"
#include "library/SearchWords.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sqlite3.h>

// Whatever is typed into the search field becomes a statement over the
// listed columns: it must prepare, take exactly the values built for it, and
// run against a library, for every text.

namespace {

// The seed library, with a currency and a floating-point column added so that
// every kind of column the search tells apart is listed.
class SearchedLibrary
{
public:
    SearchedLibrary()
    {
        const QString path = QDir(folder_.path()).filePath(QStringLiteral("Tomekeep.sqlite"));
        CreateFromSeed(path);
        database_ = std::make_unique<SQLiteDatabase>(path);
        const RowSetPtr columns = database_->TableColumns(QStringLiteral("Books"));
        for (; !columns->AfterLastRow(); columns->MoveToNextRow())
            types_.insert(columns->Column(QStringLiteral("ColumnName")).StringValue().toLower(),
                          static_cast<int>(columns->Column(QStringLiteral("FieldType")).IntegerValue()));
    }

    SQLiteDatabase& Database() { return *database_; }
    int ColumnType(const QString& column) const { return types_.value(column.toLower(), 0); }

private:
    static void CreateFromSeed(const QString& path)
    {
        QFile table(QStringLiteral(TOMEKEEP_SOURCE_DIR "/resources/books-sqlite.sql"));
        QFile seed(QStringLiteral(TOMEKEEP_SOURCE_DIR "/resources/seed.sql"));
        FuzzCheck(table.open(QIODevice::ReadOnly) && seed.open(QIODevice::ReadOnly),
                  "the seed library's SQL can be read");
        const QByteArray sql = table.readAll() + seed.readAll()
                               + "ALTER TABLE Books ADD COLUMN Price CURRENCY;"
                                 "ALTER TABLE Books ADD COLUMN Weight DOUBLE;"
                                 "UPDATE Books SET Price = BookID * 2.5, Weight = BookID / 3.0;";
        sqlite3* handle = nullptr;
        FuzzCheck(sqlite3_open(path.toUtf8().constData(), &handle) == SQLITE_OK, "the library can be created");
        FuzzCheck(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK,
                  "the seed library's SQL runs");
        sqlite3_close(handle);
    }

    QTemporaryDir folder_;
    std::unique_ptr<SQLiteDatabase> database_;
    QHash<QString, int> types_;
};

const QStringList ListedColumns{
    QStringLiteral("BookName"), QStringLiteral("Author"),     QStringLiteral("Series"), QStringLiteral("SeriesNumber"),
    QStringLiteral("ISBN"),     QStringLiteral("BorrowDate"), QStringLiteral("Price"),  QStringLiteral("Weight"),
};

const QStringList TextColumns{QStringLiteral("BookName"), QStringLiteral("Author"), QStringLiteral("Series")};

// The books with a word in their title, author or series that begins with
// the text's words, any case: what a search over the text columns alone must
// find, decided here without SQL, so that no character of the text can act
// as a LIKE wildcard unseen. A word begins at a field's start and after a
// blank, every separator read as one.
int BooksWithWordsBeginningWith(SQLiteDatabase& database, const QString& text)
{
    const QString words = u' ' + SearchWords::WithBlanks(text.toLower());
    int count = 0;
    database.SelectSQL(QStringLiteral("SELECT BookName, Author, Series FROM Books"))
        ->ReadRemainingRows([&](const RowValues& row) {
            for (int column = 0; column < row.ColumnCount(); ++column) {
                if (!row.Value(column).isNull()
                    && (u' ' + SearchWords::WithBlanks(row.Text(column).toLower())).contains(words)) {
                    ++count;
                    return;
                }
            }
        });
    return count;
}

int Run(SQLiteDatabase& database, const SearchQuery& query)
{
    // Any DatabaseException ends the run as a finding.
    const std::unique_ptr<PreparedSQLStatement> statement = database.Prepare(query.SQL);
    for (std::size_t position = 0; position < query.Values.size(); ++position) {
        statement->BindType(static_cast<int>(position), query.Values[position].BindType);
        statement->Bind(static_cast<int>(position), query.Values[position].Value);
    }
    int count = 0;
    statement->SelectSQL()->ReadRemainingRows([&count](const RowValues&) { ++count; });
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SearchedLibrary library;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const SearchQuery query = WhereClause(
        QStringLiteral("SELECT * FROM Books"), ListedColumns, text,
        [](const QString& column) { return library.ColumnType(column); },
        [](const QString& column) { return library.Database().QuotedName(column); });

    // Values are bound, never written into the statement: the text holds one
    // "?" for each of them.
    FuzzCheck(query.SQL.count(u'?') == static_cast<qsizetype>(query.Values.size()),
              "the statement has one placeholder per value");
    Run(library.Database(), query);

    // SQLite reads a bound text only up to a NUL; a field never holds one.
    if (text.contains(QChar(0)))
        return 0;
    const SearchQuery textOnly = WhereClause(
        QStringLiteral("SELECT * FROM Books"), TextColumns, text,
        [](const QString& column) { return library.ColumnType(column); },
        [](const QString& column) { return library.Database().QuotedName(column); });
    FuzzCheck(Run(library.Database(), textOnly) == BooksWithWordsBeginningWith(library.Database(), text),
              "a search over the text columns finds exactly the books with words beginning with the text's");
    return 0;
}
