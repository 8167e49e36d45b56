#pragma once

#include "platform/db/RowSet.h"
#include "platform/db/postgres/PostgreSQLHandle.h"
#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include <QString>

// Internal to platform/db/postgres: the row set of one statement ($n for its
// values), run on the main connection and come whole.
RowSetPtr SelectRows(const PostgreSQLHandlePtr& main, const QString& sql, PostgreSQLValues::Parameters& values);
// The same for a long result its caller asked to read in parts: read on the
// spare connection (see PostgreSQLCursor) when that is free and the main
// connection is in no transaction (a select inside one must see the
// transaction's own changes); whole on the main connection otherwise.
RowSetPtr SelectRowsInParts(const PostgreSQLHandlePtr& main, const PostgreSQLSparePtr& spare, const QString& sql,
                            PostgreSQLValues::Parameters& values);
