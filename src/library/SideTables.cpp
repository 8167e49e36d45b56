#include "library/SideTables.h"

#include "library/CoverStore.h"
#include "platform/db/Transaction.h"

void MakeSideTables(Database& library)
{
    CoverStore::MakeTable(library);
}

void MakeMissingSideTables(Database& library)
{
    if (CoverStore::HasTable(library))
        return;
    Transaction transaction(library);
    MakeSideTables(library);
    transaction.Commit();
}
