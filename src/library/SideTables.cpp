/*
 * Leaves each side table to the code that owns it, working in the caller's transaction or in one
 * opened here.
 */
#include "library/SideTables.h"

#include "library/BookTrash.h"
#include "library/CoverStore.h"
#include "library/LoanHistory.h"
#include "library/SearchIndex.h"
#include "platform/db/Transaction.h"

void MakeSideTables(Database& library)
{
    CoverStore::MakeTable(library);
    BookTrash::MakeTable(library);
    LoanHistory::MakeTable(library);
    SearchIndex::MakeTables(library);
}

void MakeMissingSideTables(Database& library)
{
    if (CoverStore::HasTable(library) && BookTrash::HasTable(library) && LoanHistory::HasTable(library)
        && !SearchIndex::NeedsTables(library))
        return;
    Transaction transaction(library);
    // One missing table runs all four makers, so each must accept tables already there.
    MakeSideTables(library);
    transaction.Commit();
}
