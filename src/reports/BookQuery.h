#pragma once

#include "platform/db/RowSet.h"

class Database;

// Every book, ordered by author, then series, both without regard to case,
// then by the number in the series. Books without an author or series come
// first. LOWER is the connection's own, which folds all of Unicode, so
// "émile" and "Émile" sort together as "anne" and "Anne" do.
RowSetPtr SelectBooksInReportOrder(Database& database);

// How many books the library holds, to size a progress bar.
int CountBooks(Database& database);
