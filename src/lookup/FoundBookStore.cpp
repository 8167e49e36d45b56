#include "lookup/FoundBookStore.h"

#include "exchange/IsbnDigits.h"
#include "library/CoverStore.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/Transaction.h"

namespace FoundBookStore {

namespace {

// The ISBN-10 of a 978 ISBN-13, as a number: what a person typing an
// ISBN-10 into the form's number field stores (a leading 0 is lost, and an
// X cannot be typed).
QVariant Isbn10Number(const QString& isbn13)
{
    if (!isbn13.startsWith(QStringLiteral("978")))
        return {};
    for (const QChar check : QStringLiteral("0123456789")) {
        const QString isbn10 = isbn13.mid(3, 9) + check;
        if (IsbnDigits::HasValidIsbn10CheckCharacter(isbn10))
            return isbn10.toLongLong();
    }
    return {};
}

// Within the caller's transaction.
QVariant AddWithin(Database& library, const FoundBook& book, const std::optional<Cover>& cover)
{
    DatabaseRow row;
    const BookValues values = ValuesOf(book);
    for (int column = 0; column < BookColumns::Count; ++column)
        row.Column(BookColumns::Name(column)).SetValue(values[column]);
    const QVariant key = library.AddRow(QStringLiteral("Books"), row);
    if (cover) {
        if (!CoverStore::HasTable(library))
            CoverStore::MakeTable(library);
        CoverStore::Put(library, key, *cover);
    }
    return key;
}

} // namespace

bool LibraryHolds(Database& library, const QString& isbn13)
{
    const QVariant isbn10 = Isbn10Number(isbn13);
    const RowSetPtr rows = library.SelectSQL(QStringLiteral("SELECT 1 FROM Books WHERE ISBN = ? OR ISBN = ?"),
                                             {isbn13.toLongLong(), isbn10.isValid() ? isbn10 : isbn13.toLongLong()});
    return !rows->AfterLastRow();
}

QVariantList AddAll(Database& library, const QList<BookWithCover>& books)
{
    Transaction transaction(library, QStringLiteral("Books"));
    QVariantList keys;
    for (const BookWithCover& book : books)
        keys << AddWithin(library, book.Book, book.BookCover);
    transaction.Commit();
    return keys;
}

} // namespace FoundBookStore
