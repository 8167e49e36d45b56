#pragma once

#include <QString>
#include <stdexcept>

// One row of an imported file cannot become a book; the rest of the file
// still can. Reason is meant for the user, without the row number.
class RowRefused : public std::runtime_error
{
public:
    explicit RowRefused(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& Reason() const { return reason_; }

private:
    QString reason_;
};
