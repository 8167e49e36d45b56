#include "platform/db/SQLDateText.h"

// An invalid date gives an empty text, which the date controls store as "no date".
QString SQLDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString SQLDate(const QDateTime& dateTime)
{
    return dateTime.isValid() ? SQLDate(dateTime.date()) : QString();
}

QString SQLDateTime(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
