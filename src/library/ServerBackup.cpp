#include "library/ServerBackup.h"

#include "library/LibraryFile.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/Transaction.h"
#include "platform/db/open/DatabaseFactory.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QStringList>

namespace {

// Every book in one transaction of the copy, column by column as the server
// names them: SQLite finds its columns without regard to letter case.
void CopyBooks(Database& from, Database& into)
{
    const RowSetPtr books = from.SelectSQL(QStringLiteral("SELECT * FROM Books ORDER BY 1"));
    QStringList names;
    QStringList placeholders;
    for (int column = 0; column <= books->LastColumnIndex(); ++column) {
        names << into.QuotedName(books->ColumnName(column));
        placeholders << QStringLiteral("?");
    }
    Transaction transaction(into);
    MakeBooksTable(into);
    const auto insert =
        into.Prepare(QStringLiteral("INSERT INTO Books (%1) VALUES (%2)")
                         .arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    books->ReadRemainingRows([&insert](const RowValues& book) {
        for (int column = 0; column < book.ColumnCount(); ++column)
            insert->Bind(column, book.Value(column));
        insert->ExecuteSQL();
        return true;
    });
    transaction.Commit();
}

} // namespace

void BackupServerLibrary(Database& library, const QString& target)
{
    try {
        // A backup holds every book: it is the owner's alone.
        ReplacingFile written(target, ReplacingFile::Access::Private);
        const DatabasePtr copy = LibraryFileDatabase(written.TemporaryPath());
        copy->Connect();
        CopyBooks(library, *copy);
        copy->Close();
        written.Commit();
    } catch (const OutputError& error) {
        throw DatabaseException(
            QStringLiteral("The backup to %1 failed: %2").arg(QDir::toNativeSeparators(target), error.Message()));
    } catch (const DatabaseException& error) {
        throw DatabaseException(
            QStringLiteral("The backup to %1 failed: %2").arg(QDir::toNativeSeparators(target), error.Message()),
            error);
    }
}
