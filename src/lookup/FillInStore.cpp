#include "lookup/FillInStore.h"

#include "library/CoverStore.h"
#include "lookup/Isbn.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/Transaction.h"

namespace FillInStore {

namespace {

// What a record can give; the ISBN is what the book is looked up by.
constexpr int FillableColumns[] = {BookColumns::BookName, BookColumns::Author, BookColumns::Publisher,
                                   BookColumns::Language, BookColumns::PagesHours};

QString Quoted(Database& library, int column)
{
    return library.QuotedName(BookColumns::Name(column));
}

// True in SQL while the column is empty in the sense the header tells.
QString EmptyCondition(Database& library, int column)
{
    const QString name = Quoted(library, column);
    if (column != BookColumns::PagesHours)
        return QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(name);
    return QStringLiteral("((%1 IS NULL OR %1 <= 0) AND (%2 IS NULL OR LOWER(TRIM(%2)) <> 'audio'))")
        .arg(name, Quoted(library, BookColumns::Format));
}

QString AsNumber(const QString& condition)
{
    return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(condition);
}

QString AnyEmptyCondition(Database& library)
{
    QStringList conditions;
    for (const int column : FillableColumns)
        conditions << EmptyCondition(library, column);
    return conditions.join(QStringLiteral(" OR "));
}

QString HasCoverExpression(Database& library)
{
    if (!CoverStore::HasTable(library))
        return QStringLiteral("0");
    return AsNumber(QStringLiteral("EXISTS (SELECT 1 FROM Covers WHERE Covers.BookID = Books.BookID)"));
}

// The ISBN-13 of a stored ISBN: an ISBN-10 typed into the form's number
// field has lost its leading zeros (a few publishers' ISBNs begin with
// "000"), though a number much shorter was never an ISBN.
std::optional<QString> StoredIsbn13(const QVariant& stored)
{
    const QString digits = stored.toString().trimmed();
    if (const std::optional<QString> isbn = Isbn13Of(digits))
        return isbn;
    if (digits.size() < 7 || digits.size() >= 10)
        return std::nullopt;
    return Isbn13Of(digits.rightJustified(10, u'0'));
}

// The value found for the column, or nothing where the record gives none.
QVariant FoundValue(const BookValues& values, int column)
{
    const QVariant& value = values[column];
    if (!value.isValid() || value.toString().trimmed().isEmpty())
        return {};
    return value;
}

// The columns that are empty and for which a value was found, as the row
// reads now.
QList<int> EmptyColumnsFound(Database& library, const QVariant& key, const BookValues& values)
{
    QList<int> columns;
    QStringList tests;
    for (const int column : FillableColumns) {
        if (FoundValue(values, column).isValid()) {
            columns << column;
            tests << AsNumber(EmptyCondition(library, column));
        }
    }
    if (columns.isEmpty())
        return {};
    const RowSetPtr row =
        library.SelectSQL(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(tests.join(u',')), {key});
    QList<int> empty;
    for (int index = 0; !row->AfterLastRow() && index < columns.size(); ++index)
        if (row->ColumnAt(index).IntegerValue() == 1)
            empty << columns[index];
    return empty;
}

void WriteIfStillEmpty(Database& library, const QVariant& key, int column, const QVariant& value)
{
    library.ExecuteSQL(QStringLiteral("UPDATE Books SET %1 = ? WHERE BookID = ? AND %2")
                           .arg(Quoted(library, column), EmptyCondition(library, column)),
                       {value, key});
}

} // namespace

QList<BookToFill> BooksToFillIn(Database& library, const Choice& choice)
{
    QString sql = QStringLiteral("SELECT BookID, ISBN, BookName, %1, %2 FROM Books WHERE ISBN IS NOT NULL")
                      .arg(AsNumber(AnyEmptyCondition(library)), HasCoverExpression(library));
    QVariantList values;
    if (choice.OnlyBook.isValid()) {
        sql += QStringLiteral(" AND BookID = ?");
        values << choice.OnlyBook;
    }
    const RowSetPtr rows = library.SelectSQL(sql + QStringLiteral(" ORDER BY BookID"), values);
    QList<BookToFill> books;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const std::optional<QString> isbn = StoredIsbn13(rows->ColumnAt(1).Value());
        const bool hasEmpty = rows->ColumnAt(3).IntegerValue() == 1;
        const bool hasCover = rows->ColumnAt(4).IntegerValue() == 1;
        if (isbn && (!hasCover || (hasEmpty && !choice.CoversOnly)))
            books.append({rows->ColumnAt(0).Value(), *isbn, rows->ColumnAt(2).StringValue(), hasCover});
    }
    return books;
}

Filled Fill(Database& library, const QVariant& key, const FoundBook& found, const std::optional<Cover>& cover,
            bool coversOnly, bool dryRun)
{
    std::optional<Transaction> transaction;
    if (!dryRun)
        transaction.emplace(library, QStringLiteral("Books"));
    const BookValues values = ValuesOf(found);
    Filled filled;
    const QList<int> empty = coversOnly ? QList<int>() : EmptyColumnsFound(library, key, values);
    for (const int column : empty) {
        filled.Columns << column;
        if (!dryRun)
            WriteIfStillEmpty(library, key, column, values[column]);
    }
    // Looked for first: on a server a select that fails ends the transaction.
    const bool coversTable = CoverStore::HasTable(library);
    filled.CoverAdded = cover && !(coversTable && !CoverStore::ThumbnailOf(library, key).isEmpty());
    if (filled.CoverAdded && !dryRun) {
        if (!coversTable)
            CoverStore::MakeTable(library);
        // Another person's cover stored since the look stays theirs.
        filled.CoverAdded = CoverStore::PutIfNone(library, key, *cover);
    }
    if (transaction)
        transaction->Commit();
    return filled;
}

} // namespace FillInStore
