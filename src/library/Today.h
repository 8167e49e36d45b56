#pragma once

#include <QDate>
#include <functional>

// Today's date, for everything that depends on it (a loan overdue): read
// from one clock, which tests set to the day they need.
QDate Today();

// Makes Today() answer from `clock`; an empty one restores the system's.
void SetTodayClock(std::function<QDate()> clock);
