#pragma once

#include <QString>

class Database;

// A transaction that rolls back when it goes out of scope uncommitted, so a
// failure anywhere in the work leaves the library as it was.
class Transaction
{
public:
    explicit Transaction(Database& database);
    // Holds the right to write `table` from the start (BeginWritingTransaction).
    Transaction(Database& database, const QString& writtenTable);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A commit that fails is rolled back before its error is thrown: SQLite
    // may keep a transaction open after a failed commit, and the connection
    // could begin no other.
    void Commit();
    // Throws when the rollback fails; the transaction counts as ended either way.
    void Rollback();

private:
    Database& database_;
    bool open_ = true;
};
