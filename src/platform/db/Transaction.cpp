#include "platform/db/Transaction.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"

Transaction::Transaction(Database& database) : database_(database)
{
    database_.BeginTransaction();
}

Transaction::Transaction(Database& database, const QString& writtenTable) : database_(database)
{
    database_.BeginWritingTransaction(writtenTable);
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        database_.RollbackTransaction();
    } catch (const DatabaseException&) {
        // SQLite has rolled back already when the failure that brought us
        // here ended the transaction itself.
    }
}

void Transaction::Commit()
{
    open_ = false;
    try {
        database_.CommitTransaction();
    } catch (const DatabaseException&) {
        try {
            database_.RollbackTransaction();
        } catch (const DatabaseException&) {
            // Nothing was left open to roll back.
        }
        throw;
    }
}

void Transaction::Rollback()
{
    open_ = false;
    database_.RollbackTransaction();
}
