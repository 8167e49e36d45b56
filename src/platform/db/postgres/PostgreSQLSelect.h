#pragma once

#include "platform/db/RowSet.h"
#include "platform/db/postgres/PostgreSQLHandle.h"
#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include <QString>

// Internal to platform/db/postgres: the row set of one statement ($n for its
// values). A plain select run while the main connection is in no
// transaction is read in parts on the spare connection when that is free (see
// PostgreSQLCursor); any other statement, and a select inside a transaction,
// which must see the transaction's own changes, runs on the main connection
// and comes whole.
RowSetPtr SelectRows(const PostgreSQLHandlePtr& main, const PostgreSQLSparePtr& spare, const QString& sql,
                     PostgreSQLValues::Parameters& values);
