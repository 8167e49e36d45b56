/*
 * Builds a new library under a temporary name and lets it take the target's name only when
 * complete. Books, its SQL read from the program's resources, and the side tables are made in one
 * transaction on that temporary file.
 */
#include "library/LibraryFile.h"

#include "library/SideTables.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/Transaction.h"
#include "platform/db/open/DatabaseFactory.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Outside any namespace, as Q_INIT_RESOURCE must be.
static QString BooksTableSQL()
{
    // Resources linked in from a static library are not registered by themselves, and the path
    // below would not be found.
    Q_INIT_RESOURCE(LibraryFile);
    QFile table(QStringLiteral(":/libraryfile/books-sqlite.sql"));
    if (!table.open(QIODevice::ReadOnly))
        throw DatabaseException(QStringLiteral("The program lacks its description of Books."));
    return QString::fromUtf8(table.readAll());
}

void MakeBooksTable(Database& file)
{
    file.ExecuteSQL(BooksTableSQL());
}

bool MakeEmptyLibraryFile(const QString& target)
{
    // Spares the work when the target is already there; the commit at the end decides again, for a
    // file that appeared meanwhile.
    if (QFileInfo::exists(target))
        return false;
    try {
        ReplacingFile written(target);
        const DatabasePtr library = LibraryFileDatabase(written.TemporaryPath());
        library->Connect();
        Transaction transaction(*library);
        MakeBooksTable(*library);
        MakeSideTables(*library);
        transaction.Commit();
        // Closed first, so that SQLite has let go of the file before it is moved into place.
        library->Close();
        return written.CommitUnlessTargetExists();
    } catch (const OutputError& error) {
        throw DatabaseException(QStringLiteral("The library %1 could not be made: %2")
                                    .arg(QDir::toNativeSeparators(target), error.Message()));
    } catch (const DatabaseException& error) {
        throw DatabaseException(QStringLiteral("The library %1 could not be made: %2")
                                    .arg(QDir::toNativeSeparators(target), error.Message()),
                                error);
    }
}
