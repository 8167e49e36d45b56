/*
 * Gives each run a library of the kind its parameter names and opens it by its address; without a
 * library the skip returns first, leaving Database null.
 */
#include "support/ContractTest.h"

#include "library/OpenLibrary.h"

void ContractTest::SetUp()
{
    Library = ContractLibrary::Make(GetParam(), withSampleBooks_);
    if (!Library)
        GTEST_SKIP() << NoTestServer;
    Database = OpenLibraryDatabase(LibraryAddress::Parse(Library->Address()));
}

std::string DatabaseKindName(const ::testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::SQLite ? "SQLite" : "PostgreSQL";
}

void PrintTo(DatabaseKind kind, std::ostream* out)
{
    *out << (kind == DatabaseKind::SQLite ? "SQLite" : "PostgreSQL");
}
