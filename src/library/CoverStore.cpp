#include "library/CoverStore.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"

namespace {

// One description for both databases: SQLite keeps bytea as bytes and
// bigint as its 64-bit integer. The foreign key's action takes a cover away
// with its book on a server; SQLite, which leaves foreign keys unenforced
// unless a connection asks, is given a trigger (built-in SQL only, so that
// every other program writing the file keeps working).
const QString CoversTable = QStringLiteral("CREATE TABLE IF NOT EXISTS Covers ("
                                           "BookID bigint PRIMARY KEY REFERENCES Books (BookID) ON DELETE CASCADE, "
                                           "Image bytea NOT NULL, "
                                           "Format text NOT NULL, "
                                           "Width bigint NOT NULL, "
                                           "Height bigint NOT NULL, "
                                           "Thumbnail bytea NOT NULL)");
const QString CoversGoWithTheirBooks =
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS CoversGoWithTheirBooks AFTER DELETE ON Books "
                   "BEGIN DELETE FROM Covers WHERE BookID = old.BookID; END");

// A book's cover as a new row, up to what a conflict with a cover it has does.
const QString InsertCover = QStringLiteral("INSERT INTO Covers (BookID, Image, Format, Width, Height, Thumbnail) "
                                           "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (BookID)");

QVariantList CoverValues(const QVariant& book, const Cover& cover)
{
    return {book, cover.Image, cover.Format, cover.Size.width(), cover.Size.height(), cover.Thumbnail};
}

// The book's row of Covers, or nullptr in a library without the table.
// Asked as the wall scrolls, so the table is looked for only once the
// select has failed, rather than before every one.
RowSetPtr SelectCover(Database& library, const QString& columns, const QVariant& book)
{
    try {
        return library.SelectSQL(QStringLiteral("SELECT %1 FROM Covers WHERE BookID = ?").arg(columns), {book});
    } catch (const DatabaseException& error) {
        if (error.NoConnection() || library.HasTable(QStringLiteral("Covers")))
            throw;
        return nullptr;
    }
}

} // namespace

namespace CoverStore {

bool HasTable(Database& library)
{
    return library.HasTable(QStringLiteral("Covers"));
}

void MakeTable(Database& library)
{
    library.ExecuteSQL(CoversTable);
    if (library.SQLDialect() == Database::Dialect::SQLite)
        library.ExecuteSQL(CoversGoWithTheirBooks);
}

std::optional<Cover> CoverOf(Database& library, const QVariant& book)
{
    const RowSetPtr found = SelectCover(library, QStringLiteral("Image, Format, Width, Height, Thumbnail"), book);
    if (!found || found->AfterLastRow())
        return std::nullopt;
    Cover cover;
    cover.Image = found->ColumnAt(0).Value().toByteArray();
    cover.Format = found->ColumnAt(1).StringValue();
    cover.Size = QSize(int(found->ColumnAt(2).IntegerValue()), int(found->ColumnAt(3).IntegerValue()));
    cover.Thumbnail = found->ColumnAt(4).Value().toByteArray();
    return cover;
}

QByteArray ThumbnailOf(Database& library, const QVariant& book)
{
    const RowSetPtr found = SelectCover(library, QStringLiteral("Thumbnail"), book);
    return !found || found->AfterLastRow() ? QByteArray() : found->ColumnAt(0).Value().toByteArray();
}

void Put(Database& library, const QVariant& book, const Cover& cover)
{
    library.ExecuteSQL(InsertCover
                           + QStringLiteral(" DO UPDATE SET Image = excluded.Image, Format = excluded.Format, "
                                            "Width = excluded.Width, Height = excluded.Height, "
                                            "Thumbnail = excluded.Thumbnail"),
                       CoverValues(book, cover));
}

// A cover another connection stored between the caller's look and this
// write stays: the insert itself decides.
bool PutIfNone(Database& library, const QVariant& book, const Cover& cover)
{
    const RowSetPtr stored =
        library.SelectSQL(InsertCover + QStringLiteral(" DO NOTHING RETURNING BookID"), CoverValues(book, cover));
    // Reading every row runs the statement to its end, where it takes effect.
    return stored->RowCount() == 1;
}

void Remove(Database& library, const QVariant& book)
{
    library.ExecuteSQL(QStringLiteral("DELETE FROM Covers WHERE BookID = ?"), {book});
}

} // namespace CoverStore
