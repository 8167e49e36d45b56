#include "library/SearchIndex.h"

#include "library/SearchWords.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace SearchIndex {

namespace {

const QString BooksTable = QStringLiteral("Books");
constexpr qint64 Complete = std::numeric_limits<qint64>::max();
// Beyond this many books changed since they were folded the index gives way
// to the plain statement, as checking them all would cost more.
constexpr int MostPending = 1000;

// The numbers a search compares are found through an index of SQLite's
// own: the series number's, the one number the book list searches.
const QString NumberIndexName = QStringLiteral("SearchSeriesNumbers");
const QString NumberIndex = QStringLiteral("CREATE INDEX IF NOT EXISTS SearchSeriesNumbers ON Books (SeriesNumber)");
const QString NumberColumn = QStringLiteral("SeriesNumber");

const QStringList Tables{
    QStringLiteral("CREATE TABLE IF NOT EXISTS SearchWords (Fragment TEXT NOT NULL, Book INTEGER NOT NULL, "
                   "PRIMARY KEY (Fragment, Book)) WITHOUT ROWID"),
    QStringLiteral(
        "CREATE TABLE IF NOT EXISTS SearchWordsPending (Book INTEGER PRIMARY KEY, BookName, Author, Series)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS SearchWordsFolded (UpTo INTEGER NOT NULL)"),
};

// Built-in SQL only, so that every program writing Books keeps working. A
// book keeps the values it was first changed from until it is folded again:
// those are what the index holds of it.
const QStringList TriggerNames{QStringLiteral("SearchWordsBookAdded"), QStringLiteral("SearchWordsBookChanged"),
                               QStringLiteral("SearchWordsBookDeleted")};
const QStringList Triggers{
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS SearchWordsBookAdded AFTER INSERT ON Books BEGIN "
                   "INSERT OR IGNORE INTO SearchWordsPending (Book) VALUES (new.rowid); END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS SearchWordsBookChanged AFTER UPDATE ON Books BEGIN "
                   "INSERT OR IGNORE INTO SearchWordsPending VALUES (old.rowid, old.BookName, old.Author, old.Series); "
                   "INSERT OR IGNORE INTO SearchWordsPending (Book) VALUES (new.rowid); END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS SearchWordsBookDeleted AFTER DELETE ON Books BEGIN "
                   "INSERT OR IGNORE INTO SearchWordsPending VALUES (old.rowid, old.BookName, old.Author, old.Series); "
                   "END"),
};

bool IsFile(Database& library)
{
    return library.SQLDialect() == Database::Dialect::SQLite;
}

int TriggerCount(Database& library)
{
    const RowSetPtr found = library.SelectSQL(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?, ?)"),
        {TriggerNames[0], TriggerNames[1], TriggerNames[2]});
    return int(found->ColumnAt(0).IntegerValue());
}

// The searched columns as SQLite writes them as text, numbers included,
// as its LOWER reads them.
QString TextOfColumns(const QString& alias)
{
    QStringList columns;
    for (const QString& column : IndexedColumns())
        columns << QStringLiteral("CAST(%1.%2 AS TEXT)").arg(alias, column);
    return columns.join(QStringLiteral(", "));
}

// The fragments of one book, from its columns' texts at `first` onwards.
QStringList FragmentsOf(const RowValues& row, int first)
{
    QStringList fragments;
    for (int column = first; column < first + int(IndexedColumns().size()); ++column)
        fragments << SearchWords::Fragments(row.Text(column));
    fragments.removeDuplicates();
    return fragments;
}

struct BookFragments
{
    qint64 Book;
    QStringList Old;
    QStringList Current;
};

class Folding
{
public:
    explicit Folding(Database& library)
        : library_(library),
          add_(library.Prepare(QStringLiteral("INSERT OR IGNORE INTO SearchWords (Fragment, Book) VALUES (?, ?)"))),
          remove_(library.Prepare(QStringLiteral("DELETE FROM SearchWords WHERE Fragment = ? AND Book = ?")))
    {
    }

    // The books changed since they were folded: what the index holds of
    // them goes, what they hold now comes.
    int FoldPending(int books)
    {
        std::vector<BookFragments> pending;
        library_
            .SelectSQL(QStringLiteral("SELECT p.Book, %1, b.rowid IS NOT NULL, %2 FROM SearchWordsPending AS p "
                                      "LEFT JOIN Books AS b ON b.rowid = p.Book ORDER BY p.Book LIMIT ?")
                           .arg(TextOfColumns(QStringLiteral("p")), TextOfColumns(QStringLiteral("b"))),
                       {books})
            ->ReadRemainingRows([&pending](const RowValues& row) {
                const bool exists = row.Value(4).toBool();
                pending.push_back(
                    {row.Value(0).toLongLong(), FragmentsOf(row, 1), exists ? FragmentsOf(row, 5) : QStringList()});
            });
        std::unique_ptr<PreparedSQLStatement> done =
            library_.Prepare(QStringLiteral("DELETE FROM SearchWordsPending WHERE Book = ?"));
        std::vector<Entry> removed;
        std::vector<Entry> added;
        for (const BookFragments& book : pending) {
            Collect(removed, book.Book, book.Old);
            Collect(added, book.Book, book.Current);
            done->Bind(0, book.Book);
            done->ExecuteSQL();
        }
        // What the index held of a book goes before what it holds now comes.
        Write(*remove_, removed);
        Write(*add_, added);
        return int(pending.size());
    }

    // The next books that were never folded, in key order; a book pending
    // is left to FoldPending, which knows what the index holds of it.
    void FoldUnfolded(int books)
    {
        const qint64 upTo =
            library_.SelectSQL(QStringLiteral("SELECT UpTo FROM SearchWordsFolded"))->ColumnAt(0).IntegerValue();
        if (upTo == Complete)
            return;
        qint64 last = upTo;
        int read = 0;
        std::vector<BookFragments> unfolded;
        library_
            .SelectSQL(QStringLiteral("SELECT b.rowid, p.Book IS NOT NULL, %1 FROM Books AS b "
                                      "LEFT JOIN SearchWordsPending AS p ON p.Book = b.rowid "
                                      "WHERE b.rowid > ? ORDER BY b.rowid LIMIT ?")
                           .arg(TextOfColumns(QStringLiteral("b"))),
                       {upTo, books})
            ->ReadRemainingRows([&](const RowValues& row) {
                last = row.Value(0).toLongLong();
                ++read;
                if (!row.Value(1).toBool())
                    unfolded.push_back({last, {}, FragmentsOf(row, 2)});
            });
        std::vector<Entry> added;
        for (const BookFragments& book : unfolded)
            Collect(added, book.Book, book.Current);
        Write(*add_, added);
        library_.ExecuteSQL(QStringLiteral("UPDATE SearchWordsFolded SET UpTo = ?"), {read < books ? Complete : last});
    }

private:
    using Entry = std::pair<QString, qint64>;

    static void Collect(std::vector<Entry>& entries, qint64 book, const QStringList& fragments)
    {
        for (const QString& fragment : fragments)
            entries.emplace_back(fragment, book);
    }

    // In about the index's own order (UTF-16's, which sets apart only
    // characters beyond the basic plane), so that each of its pages is
    // written once a part rather than once a fragment.
    static void Write(PreparedSQLStatement& statement, std::vector<Entry>& entries)
    {
        std::sort(entries.begin(), entries.end());
        for (const auto& [fragment, book] : entries) {
            statement.Bind(0, fragment);
            statement.Bind(1, book);
            statement.ExecuteSQL();
        }
    }

    Database& library_;
    std::unique_ptr<PreparedSQLStatement> add_;
    std::unique_ptr<PreparedSQLStatement> remove_;
};

// SQLite's wait for a busy file taken away from a connection while it lives,
// for statements that must fail at once rather than wait.
class WithoutWaiting
{
public:
    explicit WithoutWaiting(Database& library)
        : library_(library),
          waited_(library.SelectSQL(QStringLiteral("PRAGMA busy_timeout"))->ColumnAt(0).IntegerValue())
    {
        library_.ExecuteSQL(QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    ~WithoutWaiting()
    {
        try {
            library_.ExecuteSQL(QStringLiteral("PRAGMA busy_timeout = %1").arg(waited_));
        } catch (const DatabaseException&) {
            // A connection lost meanwhile has no wait left to give back.
        }
    }
    WithoutWaiting(const WithoutWaiting&) = delete;
    WithoutWaiting& operator=(const WithoutWaiting&) = delete;

private:
    Database& library_;
    qint64 waited_;
};

// Whether every book is folded, but for a few pending, and the triggers
// still count every change (and, for a number compared, whether the series
// number's index is there); a library without the index has none to use,
// nor one held by another program for now. Asked on the window's thread at
// each key typed, so it never waits for a held file: the search then takes
// the plain statement, which waits on a thread of its own.
bool IsUsable(Database& library, bool comparesNumbers)
{
    const WithoutWaiting now(library);
    try {
        const RowSetPtr state = library.SelectSQL(
            QStringLiteral("SELECT (SELECT UpTo FROM SearchWordsFolded), "
                           "(SELECT count(*) FROM (SELECT 1 FROM SearchWordsPending LIMIT ?)), "
                           "(SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?, ?)), "
                           "EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?)"),
            {MostPending + 1, TriggerNames[0], TriggerNames[1], TriggerNames[2], NumberIndexName});
        return state->ColumnAt(0).IntegerValue() == Complete && state->ColumnAt(1).IntegerValue() <= MostPending
               && state->ColumnAt(2).IntegerValue() == TriggerNames.size()
               && (!comparesNumbers || state->ColumnAt(3).BooleanValue());
    } catch (const DatabaseException& error) {
        if (error.Kind() == DatabaseError::Kind::Busy)
            return false;
        if (error.NoConnection() || !NeedsTables(library))
            throw;
        return false;
    }
}

// The first text after `key` that does not begin with it, in SQLite's
// order of texts (their code points'); empty when there is none.
QString AfterEveryTextBeginningWith(const QString& key)
{
    std::u32string points = key.toStdU32String();
    while (!points.empty()) {
        char32_t& last = points.back();
        if (last < 0x10FFFF) {
            last = last == 0xD7FF ? 0xE000 : last + 1;
            return QString::fromStdU32String(points);
        }
        points.pop_back();
    }
    return {};
}

bool ServesColumns(const QStringList& columns, const ColumnTypeLookup& columnType)
{
    bool anyText = false;
    for (const QString& column : columns) {
        const int code = columnType(column);
        if (FieldType::IsText(code)) {
            anyText = true;
            if (!IndexedColumns().contains(column, Qt::CaseInsensitive))
                return false;
        } else if (code != FieldType::Unknown && column.compare(NumberColumn, Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    return anyText;
}

// The numeric columns' own conditions, built as the whole statement builds
// them: the first of them takes a leading ">" or "<" either way.
SearchQuery NumericConditions(const QString& select, const QStringList& columns, const QString& text,
                              const ColumnTypeLookup& columnType, const NameQuoting& quotedName)
{
    QStringList numeric;
    for (const QString& column : columns)
        if (!FieldType::IsText(columnType(column)))
            numeric << column;
    return WhereClause(select, numeric, text, columnType, quotedName);
}

std::optional<SearchQuery> IndexedSearch(Database& library, const QString& select, const SearchQuery& plain,
                                         const SearchQuery& numeric)
{
    const QString key = SearchWords::FragmentOf(plain.Words.toLower());
    const QString after = AfterEveryTextBeginningWith(key);
    if (key.isEmpty() || after.isEmpty() || !IsUsable(library, !numeric.Values.empty()))
        return std::nullopt;
    const QString where = QStringLiteral(" WHERE ");
    SearchQuery indexed;
    // Books the words may find, the books changed since they were folded,
    // and those a number compared finds; each then checked as the plain
    // statement checks every book.
    indexed.SQL = select + where
                  + QStringLiteral("rowid IN (SELECT Book FROM SearchWords WHERE Fragment >= ? AND Fragment < ? "
                                   "UNION ALL SELECT Book FROM SearchWordsPending");
    indexed.Values = {{ParameterType::Text, key}, {ParameterType::Text, after}};
    if (!numeric.Values.empty()) {
        indexed.SQL += QStringLiteral(" UNION ALL SELECT rowid FROM Books") + numeric.SQL.mid(select.size());
        indexed.Values.insert(indexed.Values.end(), numeric.Values.begin(), numeric.Values.end());
    }
    indexed.SQL += QStringLiteral(") AND (") + plain.SQL.mid(select.size() + where.size()) + u')';
    indexed.Values.insert(indexed.Values.end(), plain.Values.begin(), plain.Values.end());
    indexed.Words = plain.Words;
    return indexed;
}

} // namespace

const QStringList& IndexedColumns()
{
    static const QStringList columns{QStringLiteral("BookName"), QStringLiteral("Author"), QStringLiteral("Series")};
    return columns;
}

bool NeedsTables(Database& library)
{
    return IsFile(library)
           && (!library.HasTable(QStringLiteral("SearchWordsFolded")) || TriggerCount(library) != TriggerNames.size());
}

void MakeTables(Database& library)
{
    if (!IsFile(library))
        return;
    const bool countedEveryChange = TriggerCount(library) == TriggerNames.size();
    for (const QString& table : Tables)
        library.ExecuteSQL(table);
    for (const QString& trigger : Triggers)
        library.ExecuteSQL(trigger);
    if (!countedEveryChange) {
        // Changes went uncounted: what the index holds may be anything.
        library.ExecuteSQL(QStringLiteral("DELETE FROM SearchWords"));
        library.ExecuteSQL(QStringLiteral("DELETE FROM SearchWordsPending"));
        library.ExecuteSQL(QStringLiteral("DELETE FROM SearchWordsFolded"));
        // A library without books, a new one, has nothing to fold.
        library.ExecuteSQL(QStringLiteral("INSERT INTO SearchWordsFolded (UpTo) "
                                          "SELECT CASE WHEN EXISTS (SELECT 1 FROM Books) THEN 0 ELSE ? END"),
                           {Complete});
    }
}

bool HasBooksToFold(Database& library)
{
    if (!IsFile(library) || NeedsTables(library))
        return false;
    const RowSetPtr state = library.SelectSQL(
        QStringLiteral("SELECT (SELECT UpTo FROM SearchWordsFolded), EXISTS (SELECT 1 FROM SearchWordsPending)"));
    return state->ColumnAt(0).IntegerValue() != Complete || state->ColumnAt(1).BooleanValue();
}

bool CatchUp(Database& library, int books)
{
    Transaction transaction(library, BooksTable);
    library.ExecuteSQL(NumberIndex);
    Folding folding(library);
    const int folded = folding.FoldPending(books);
    if (folded < books)
        folding.FoldUnfolded(books - folded);
    // A commit that waits for the file's readers to finish lets no new
    // reader begin meanwhile, so the window's next read would wait with it,
    // as long as a search typed reads its rows: a part that a reader holds
    // up is rolled back instead (Busy), and folded again at a later look.
    {
        const WithoutWaiting now(library);
        transaction.Commit();
    }
    return HasBooksToFold(library);
}

SearchQuery SearchStatement(Database& library, const QString& table, const QStringList& columns, const QString& text,
                            const ColumnTypeLookup& columnType)
{
    const QString select = QStringLiteral("SELECT * FROM ") + library.QuotedTableName(table);
    const NameQuoting quotedName = [&library](const QString& column) { return library.QuotedName(column); };
    SearchQuery plain = WhereClause(select, columns, text, columnType, quotedName);
    if (!IsFile(library) || table.compare(BooksTable, Qt::CaseInsensitive) != 0 || !ServesColumns(columns, columnType))
        return plain;
    const SearchQuery numeric = NumericConditions(select, columns, text, columnType, quotedName);
    return IndexedSearch(library, select, plain, numeric).value_or(std::move(plain));
}

} // namespace SearchIndex
