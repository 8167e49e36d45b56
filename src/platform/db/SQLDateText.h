#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The date texts that the date controls store: "2026-12-13" and "2026-12-13 15:04:05".
QString SQLDate(const QDate& date);
QString SQLDate(const QDateTime& dateTime);
QString SQLDateTime(const QDateTime& dateTime);
