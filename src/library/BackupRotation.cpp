#include "library/BackupRotation.h"

#include <algorithm>

namespace {

// The Monday that starts the day's week.
QDate WeekOf(const QDate& day)
{
    return day.addDays(1 - day.dayOfWeek());
}

} // namespace

QList<QDate> BackupRotation::DaysToKeep(QList<QDate> days)
{
    std::sort(days.begin(), days.end(), std::greater<>());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QList<QDate> kept = days.mid(0, DailyCopies);
    // Older copies, newest first: the last one met in a week is its first.
    QList<QDate> weeks;
    QList<QDate> firstOfWeek;
    for (const QDate& day : days.mid(DailyCopies)) {
        const QDate week = WeekOf(day);
        if (weeks.isEmpty() || weeks.last() != week) {
            if (weeks.size() == WeeklyCopies)
                break;
            weeks.append(week);
            firstOfWeek.append(day);
        } else {
            firstOfWeek.last() = day;
        }
    }
    kept.append(firstOfWeek);
    return kept;
}
