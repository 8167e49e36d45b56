#pragma once

#include <QString>
#include <functional>

// The message of the Error that work throws; "(no failure)" when it throws
// none, so that an expectation on the message names what went wrong.
template <typename Error>
QString FailureOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error& error) {
        return error.Message();
    }
    return QStringLiteral("(no failure)");
}
