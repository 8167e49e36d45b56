#pragma once

#include <QString>
#include <stdexcept>

// A report's output could not be made: the target folder, the PDF or the
// spreadsheet writer, or the printer refused. Message is meant for the user.
class OutputError : public std::runtime_error
{
public:
    explicit OutputError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};
