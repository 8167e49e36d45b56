// A second connection for work on another thread, and the interrupt that
// abandons what such work runs.
#include "platform/db/DatabaseException.h"
#include "support/ContractTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace {

class AnotherConnection : public ContractTest
{
protected:
    // A statement that runs for seconds unless it is stopped: long enough
    // for any interrupt to reach it, short enough that one that never does
    // fails the test instead of holding it.
    QString LongStatement() const
    {
        return OnPostgreSQL() ? QStringLiteral("SELECT pg_sleep(20)")
                              : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < 50000000) SELECT COUNT(*) FROM n");
    }

    // Runs the statement on another thread and interrupts it from this one
    // until it ends; answers the kind of its failure, none when it ended well.
    std::optional<DatabaseError::Kind> InterruptedKind(::Database& database,
                                                       const std::function<RowSetPtr(::Database&)>& run)
    {
        std::future<std::optional<DatabaseError::Kind>> ending =
            std::async(std::launch::async, [&database, &run]() -> std::optional<DatabaseError::Kind> {
                try {
                    run(database)->MoveToNextRow();
                    return std::nullopt;
                } catch (const DatabaseException& error) {
                    return error.Kind();
                }
            });
        // The interrupt is sent again until the statement has begun and heard it.
        do
            database.Interrupt();
        while (ending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
        return ending.get();
    }
};
INSTANTIATE_CONTRACT_TESTS(AnotherConnection);

TEST_P(AnotherConnection, IsSetUpAsTheFirstOne)
{
    const DatabasePtr another = Database->OpenAnother();
    ASSERT_TRUE(another);
    ASSERT_TRUE(another->IsConnected());
    EXPECT_EQ(another->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(),
              Library->BookCount());
    // The program's own folding of case, not SQLite's ASCII one.
    EXPECT_EQ(
        another->SelectSQL(QStringLiteral("SELECT LOWER(?)"), {QStringLiteral("ÜBER Ñ")})->ColumnAt(0).StringValue(),
        QStringLiteral("über ñ"));
    if (!OnPostgreSQL())
        return;
    const QString quoted = Database->QuotedName(QStringLiteral("another shelf"));
    Database->ExecuteSQL(
        QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1; CREATE TABLE %1.\"Kept\" (n integer); "
                       "INSERT INTO %1.\"Kept\" VALUES (7)")
            .arg(quoted));
    Database->UseSchema(QStringLiteral("another shelf"));
    const DatabasePtr inSchema = Database->OpenAnother();
    EXPECT_EQ(inSchema->SelectSQL(QStringLiteral("SELECT n FROM \"Kept\""))->ColumnAt(0).IntegerValue(), 7);
    inSchema->Close();
    Database->ExecuteSQL(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(quoted));
}

TEST_P(AnotherConnection, AnInterruptAbandonsTheRunningStatementAndTheConnectionServesOn)
{
    const DatabasePtr another = Database->OpenAnother();
    const QString statement = LongStatement();
    struct Case
    {
        const char* Way;
        std::function<RowSetPtr(::Database&)> Run;
    };
    const std::vector<Case> cases{
        {"whole", [&statement](::Database& database) { return database.SelectSQL(statement); }},
        {"in parts", [&statement](::Database& database) { return database.SelectSQLInParts(statement); }},
        {"prepared", [&statement](::Database& database) { return database.Prepare(statement)->SelectSQLInParts(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Way);
        EXPECT_EQ(InterruptedKind(*another, c.Run), DatabaseError::Kind::Interrupted);
        EXPECT_EQ(another->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(),
                  Library->BookCount());
    }
}

TEST_P(AnotherConnection, AnInterruptOfAnIdleConnectionChangesNothing)
{
    Database->Interrupt();
    EXPECT_EQ(Database->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(),
              Library->BookCount());
}

} // namespace
