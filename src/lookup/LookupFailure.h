#pragma once

#include <QString>
#include <stdexcept>

// Why a provider's answer could not be used, in words meant for the user.
class LookupFailure : public std::runtime_error
{
public:
    explicit LookupFailure(const QString& reason) : std::runtime_error(reason.toStdString()), Reason(reason) {}
    QString Reason;
};
