#include "bindkit/DateTimePicker.h"

#include <QLocale>

namespace BindKit {

namespace {

// The locale's short formats, with the year in full: a two-digit year would
// confine the picker to one century.
QString WithFullYear(QString format)
{
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString FormatFor(DateTimePicker::DisplayModes mode)
{
    const QLocale locale;
    switch (mode) {
    case DateTimePicker::DateOnly:
        return WithFullYear(locale.dateFormat(QLocale::ShortFormat));
    case DateTimePicker::TimeOnly:
        return locale.timeFormat(QLocale::ShortFormat);
    case DateTimePicker::DateAndTime:
        break;
    }
    return WithFullYear(locale.dateTimeFormat(QLocale::ShortFormat));
}

} // namespace

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent)
{
    setEnabled(false);
    setDisplayFormat(FormatFor(displayMode_));
    OpenOnFirstShow(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        if (!Connector)
            return;
        if (DateChanged)
            DateChanged(value);
        ReportChange();
    });
}

void DateTimePicker::SetDisplayMode(DisplayModes mode)
{
    displayMode_ = mode;
    setDisplayFormat(FormatFor(mode));
}

} // namespace BindKit
