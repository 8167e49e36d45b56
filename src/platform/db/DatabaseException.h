#pragma once

#include <QString>
#include <stdexcept>

namespace DatabaseError {

// What a failure means to the program, in the same words whichever database
// reported it; the program tells these apart, everything else is Other.
enum class Kind {
    Program,       // the program found the failure itself, before any database was asked
    Other,         // the database failed for a reason the program handles like any other
    Busy,          // another connection holds the library, and went on holding it
    NoConnection,  // the database could not be reached, or no longer can be
    Constraint,    // a constraint of the table refused the change
    NeedsPassword, // the server wants a password it was not given, or refused the one given
    BadParameter,  // the wrong number of values for a statement, or no such parameter
    Interrupted,   // the statement was abandoned on request (Database::Interrupt): no failure of its own
};

} // namespace DatabaseError

// Every failing database operation throws this.
class DatabaseException : public std::runtime_error
{
public:
    // databaseCode is the database's own name for the failure, for messages:
    // SQLite's result code, PostgreSQL's SQLSTATE; empty where the failure is
    // the program's own.
    DatabaseException(const QString& message, DatabaseError::Kind kind = DatabaseError::Kind::Program,
                      QString databaseCode = {});
    // The same failure, told in the caller's words.
    DatabaseException(const QString& message, const DatabaseException& cause);

    const QString& Message() const { return message_; }
    DatabaseError::Kind Kind() const { return kind_; }
    const QString& DatabaseCode() const { return databaseCode_; }
    // The number the program's messages have always shown for the kind:
    // SQLite's primary result code, whichever database failed.
    int ErrorNumber() const;
    bool NoConnection() const { return kind_ == DatabaseError::Kind::NoConnection; }

private:
    QString message_;
    DatabaseError::Kind kind_;
    QString databaseCode_;
};
