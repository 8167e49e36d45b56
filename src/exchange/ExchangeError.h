#pragma once

#include <QString>
#include <stdexcept>

// A file that cannot be read as books, or cannot be written: Message says why
// (and on which row) in words meant for the user.
class ExchangeError : public std::runtime_error
{
public:
    explicit ExchangeError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};
