#pragma once

#include "platform/db/Database.h"
#include "support/ContractLibrary.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// A fixture for tests of the database contract, run once per database:
//
//     class MyTest : public ContractTest {};
//     TEST_P(MyTest, Something) { auto rows = Database->SelectSQL("SELECT * FROM Books"); ... }
//     INSTANTIATE_CONTRACT_TESTS(MyTest);
//
// Library is the test's ContractLibrary, Database a connected database on it
// opened as the program opens one. Without a test server the PostgreSQL runs
// are skipped. A fixture's own SetUp calls ContractTest::SetUp first and
// returns when IsSkipped().
class ContractTest : public ::testing::TestWithParam<DatabaseKind>
{
protected:
    explicit ContractTest(bool withSampleBooks = true) : withSampleBooks_(withSampleBooks) {}
    void SetUp() override;
    bool OnPostgreSQL() const { return GetParam() == DatabaseKind::PostgreSQL; }

    std::unique_ptr<ContractLibrary> Library;
    DatabasePtr Database;

private:
    bool withSampleBooks_;
};

std::string DatabaseKindName(const ::testing::TestParamInfo<DatabaseKind>& info);
void PrintTo(DatabaseKind kind, std::ostream* out);

#define INSTANTIATE_CONTRACT_TESTS(Fixture)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Both, Fixture, ::testing::Values(DatabaseKind::SQLite, DatabaseKind::PostgreSQL),         \
                             DatabaseKindName)
