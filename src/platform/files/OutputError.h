#pragma once

#include <QString>
#include <stdexcept>

// An output file could not be made: its folder, the writer or the disk
// refused, or the target must not be replaced. Message is meant for the user
// and says what failed and where.
class OutputError : public std::runtime_error
{
public:
    explicit OutputError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};
