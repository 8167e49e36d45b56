/*
 * Keeps one replaceable clock in a function-local static, built on first use; while it is empty,
 * the system's date answers.
 */
#include "library/Today.h"

namespace {

std::function<QDate()>& InstalledClock()
{
    static std::function<QDate()> clock;
    return clock;
}

} // namespace

QDate Today()
{
    const std::function<QDate()>& clock = InstalledClock();
    return clock ? clock() : QDate::currentDate();
}

void SetTodayClock(std::function<QDate()> clock)
{
    InstalledClock() = std::move(clock);
}
