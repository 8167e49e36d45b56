#pragma once

class Database;

// A transaction that rolls back when it goes out of scope uncommitted, so a
// failure anywhere in the work leaves the library as it was.
class Transaction
{
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database_;
    bool open_ = true;
};
