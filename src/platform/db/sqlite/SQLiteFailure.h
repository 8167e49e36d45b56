#pragma once

#include "platform/db/DatabaseException.h"

#include <QString>

namespace SQLiteSupport {

// A failure SQLite reported with resultCode (a primary or an extended one),
// as the kind the program tells apart, SQLite's code kept for messages.
DatabaseException Failure(const QString& message, int resultCode);

} // namespace SQLiteSupport
