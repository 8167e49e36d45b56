#pragma once

#include <QDate>
#include <QList>

// Which automatic copies of a library stay, by the days they were made: the
// 7 newest (the daily copies), and of the older ones the first copy of each
// of the 4 newest calendar weeks (Monday to Sunday) they fall in (the weekly
// copies). A week's first copy stays its copy as later ones come and go, so
// a weekly copy never moves to a later day.
namespace BackupRotation {

inline constexpr int DailyCopies = 7;
inline constexpr int WeeklyCopies = 4;

// The days of `days` to keep, newest first; the same day given twice is kept once.
QList<QDate> DaysToKeep(QList<QDate> days);

} // namespace BackupRotation
