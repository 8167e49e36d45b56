#include "library/ServerBackup.h"

#include "library/BookTrash.h"
#include "library/CoverStore.h"
#include "library/LibraryFile.h"
#include "library/LoanHistory.h"
#include "library/SideTables.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/Transaction.h"
#include "platform/db/open/DatabaseFactory.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QStringList>

namespace {

// Every row of the table, column by column as the server names them: SQLite
// finds its columns without regard to letter case.
void CopyRows(Database& from, Database& into, const QString& table)
{
    const RowSetPtr rows = from.SelectSQL(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    QStringList names;
    QStringList placeholders;
    for (int column = 0; column <= rows->LastColumnIndex(); ++column) {
        names << into.QuotedName(rows->ColumnName(column));
        placeholders << QStringLiteral("?");
    }
    const auto insert =
        into.Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))));
    rows->ReadRemainingRows([&insert](const RowValues& row) {
        for (int column = 0; column < row.ColumnCount(); ++column)
            insert->Bind(column, row.Value(column));
        insert->ExecuteSQL();
        return true;
    });
}

// The books, then their covers, the deleted books and the loans' history, in
// one transaction of the copy. A cover or a history whose book was deleted
// between the reads is left out, so the copy holds none of a book it lacks.
void CopyLibrary(Database& from, Database& into)
{
    Transaction transaction(into);
    MakeBooksTable(into);
    MakeSideTables(into);
    CopyRows(from, into, QStringLiteral("Books"));
    if (CoverStore::HasTable(from)) {
        CopyRows(from, into, QStringLiteral("Covers"));
        into.ExecuteSQL(QStringLiteral("DELETE FROM Covers WHERE BookID NOT IN (SELECT BookID FROM Books)"));
    }
    if (BookTrash::HasTable(from))
        CopyRows(from, into, QStringLiteral("DeletedBooks"));
    if (LoanHistory::HasTable(from)) {
        CopyRows(from, into, QStringLiteral("LoanHistory"));
        into.ExecuteSQL(QStringLiteral("DELETE FROM LoanHistory WHERE BookID NOT IN (SELECT BookID FROM Books)"));
        CopyRows(from, into, QStringLiteral("DeletedLoanHistory"));
        into.ExecuteSQL(
            QStringLiteral("DELETE FROM DeletedLoanHistory WHERE TrashID NOT IN (SELECT TrashID FROM DeletedBooks)"));
    }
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
        CopyLibrary(library, *copy);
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
