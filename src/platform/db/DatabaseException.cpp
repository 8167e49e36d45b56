/*
 * Carries a failure's message, kind and database code together, and translates the kind into the
 * number shown to users.
 */
#include "platform/db/DatabaseException.h"

#include <utility>

DatabaseException::DatabaseException(const QString& message, DatabaseError::Kind kind, QString databaseCode)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind), databaseCode_(std::move(databaseCode))
{
}

DatabaseException::DatabaseException(const QString& message, const DatabaseException& cause)
    : DatabaseException(message, cause.kind_, cause.databaseCode_)
{
}

int DatabaseException::ErrorNumber() const
{
    using DatabaseError::Kind;
    switch (kind_) {
    case Kind::Program: return 0;
    case Kind::Other: return 1;          // SQLITE_ERROR
    case Kind::Busy: return 5;           // SQLITE_BUSY
    case Kind::NoConnection: return 14;  // SQLITE_CANTOPEN
    case Kind::Constraint: return 19;    // SQLITE_CONSTRAINT
    case Kind::NeedsPassword: return 23; // SQLITE_AUTH
    case Kind::BadParameter: return 25;  // SQLITE_RANGE
    case Kind::Interrupted: return 9;    // SQLITE_INTERRUPT
    }
    // Reached only by a value outside the enumerators, which then counts like Other.
    return 1;
}
