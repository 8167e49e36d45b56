/*
 * Turns a SQLite result code into a DatabaseException: the kind is chosen from the code, and the
 * code itself goes along as text.
 */
#include "platform/db/sqlite/SQLiteFailure.h"

#include <sqlite3.h>

namespace SQLiteSupport {

namespace {

DatabaseError::Kind KindOf(int resultCode)
{
    using DatabaseError::Kind;
    // The low byte is the primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE) gives 19,
    // SQLITE_CONSTRAINT.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY: return Kind::Busy;
    case SQLITE_CANTOPEN: return Kind::NoConnection;
    case SQLITE_CONSTRAINT: return Kind::Constraint;
    case SQLITE_RANGE: return Kind::BadParameter;
    case SQLITE_INTERRUPT: return Kind::Interrupted;
    default: return Kind::Other;
    }
}

} // namespace

DatabaseException Failure(const QString& message, int resultCode)
{
    return DatabaseException(message, KindOf(resultCode), QString::number(resultCode));
}

} // namespace SQLiteSupport
