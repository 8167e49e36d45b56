#pragma once

#include <QString>
#include <stdexcept>

// Every failing database operation throws this; ErrorNumber is SQLite's result
// code, on every database (0 where the failure is ours, not the database's).
class DatabaseException : public std::runtime_error
{
public:
    DatabaseException(const QString& message, int errorNumber = 0)
        : std::runtime_error(message.toStdString()), message_(message), errorNumber_(errorNumber)
    {
    }

    const QString& Message() const { return message_; }
    int ErrorNumber() const { return errorNumber_; }
    // The database could not be reached, or no longer can be (SQLite's
    // SQLITE_CANTOPEN, which a server's lost connection speaks too).
    bool NoConnection() const { return errorNumber_ == 14; }

private:
    QString message_;
    int errorNumber_;
};
