/*
 * Forwards database calls to a SQLite database and keeps a log of selects and prepared statements.
 * Prepare adds an entry and returns a wrapper that notes each bound type and value in that entry
 * before handing it on.
 */
#include "bindkit/RecordingDatabase.h"

#include "platform/db/PreparedSQLStatement.h"

namespace {

class RecordingStatement : public PreparedSQLStatement
{
public:
    // Takes the last log entry as its own, so the entry must be added first: with three entries
    // the index is 2. An index stays valid when the log grows and moves its entries. The log must
    // outlive the statement.
    RecordingStatement(std::unique_ptr<PreparedSQLStatement> statement, std::vector<RecordingDatabase::Statement>& log)
        : statement_(std::move(statement)), log_(log), index_(log.size() - 1)
    {
    }

    void BindType(int index, ParameterType type) override
    {
        Value(index).BindType = type;
        statement_->BindType(index, type);
    }
    void Bind(int index, const QVariant& value) override
    {
        Value(index).Value = value;
        statement_->Bind(index, value);
    }
    RowSetPtr SelectSQL() override { return statement_->SelectSQL(); }
    void ExecuteSQL() override { statement_->ExecuteSQL(); }

private:
    // Grows the list to fit, so parameters may be bound in any order: index 2 on an empty list
    // makes three entries. The index must not be negative.
    BoundValue& Value(int index)
    {
        std::vector<BoundValue>& values = log_[index_].Values;
        if (values.size() <= static_cast<size_t>(index))
            values.resize(static_cast<size_t>(index) + 1);
        return values[static_cast<size_t>(index)];
    }

    std::unique_ptr<PreparedSQLStatement> statement_;
    std::vector<RecordingDatabase::Statement>& log_;
    size_t index_;
};

} // namespace

RecordingDatabase::RecordingDatabase(const QString& file) : database_(file) {}

void RecordingDatabase::Connect()
{
    database_.Connect();
}
bool RecordingDatabase::IsConnected() const
{
    return database_.IsConnected();
}
void RecordingDatabase::Close()
{
    database_.Close();
}
void RecordingDatabase::ExecuteSQL(const QString& sql, const QVariantList& values)
{
    database_.ExecuteSQL(sql, values);
}

RowSetPtr RecordingDatabase::SelectSQL(const QString& sql, const QVariantList& values)
{
    // Noted before it runs, so a failing select is logged too.
    SelectedSQL << sql;
    return database_.SelectSQL(sql, values);
}

std::unique_ptr<PreparedSQLStatement> RecordingDatabase::Prepare(const QString& sql)
{
    // Must come before the wrapper is built, which looks for its entry at the end.
    Prepared.push_back({sql, {}});
    return std::make_unique<RecordingStatement>(database_.Prepare(sql), Prepared);
}

RowSetPtr RecordingDatabase::TableColumns(const QString& table)
{
    return database_.TableColumns(table);
}
void RecordingDatabase::BeginTransaction()
{
    database_.BeginTransaction();
}
void RecordingDatabase::BeginWritingTransaction(const QString& table)
{
    database_.BeginWritingTransaction(table);
}
void RecordingDatabase::CommitTransaction()
{
    database_.CommitTransaction();
}
void RecordingDatabase::RollbackTransaction()
{
    database_.RollbackTransaction();
}
