#include "library/ServerLibrary.h"

#include "library/SideTables.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/Transaction.h"

#include <QFile>

// Outside any namespace, as Q_INIT_RESOURCE must be.
static QString BooksSchemaSQL()
{
    // The file is built into the program from the library this code lives in.
    Q_INIT_RESOURCE(ServerLibrary);
    QFile schema(QStringLiteral(":/serverlibrary/books-postgres.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw DatabaseException(QStringLiteral("The program lacks its description of Books."));
    return QString::fromUtf8(schema.readAll());
}

namespace {

bool HasBooks(Database& database)
{
    const RowSetPtr found =
        database.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() AND lower(table_name) = 'books'"));
    return found->ColumnAt(0).IntegerValue() > 0;
}

} // namespace

namespace ServerLibrary {

SetUpOutcome Make(Database& database)
{
    if (HasBooks(database)) {
        BooksTableDifference difference = CompareWithTomekeepsBooks(database);
        if (!difference.Description().isEmpty())
            return {SetUp::NotTomekeeps, difference};
        return {SetUp::AlreadyThere, {}, ServerWordIndexes::Make(database)};
    }
    {
        Transaction transaction(database);
        database.ExecuteSQL(BooksSchemaSQL());
        MakeSideTables(database);
        transaction.Commit();
    }
    // After the commit: a role that may not create the extension must still
    // end with a library, and a failed statement would undo the transaction.
    return {SetUp::Made, {}, ServerWordIndexes::Make(database)};
}

} // namespace ServerLibrary
