#pragma once

#include "platform/db/Database.h"

#include <QString>

// The one place that decides which database a library is: a postgresql://
// or postgres:// address opens that server's database, anything else is the
// path of a SQLite library file. The database comes back connected; a
// library that cannot be opened throws DatabaseException.
DatabasePtr OpenLibraryDatabase(const QString& pathOrAddress);
