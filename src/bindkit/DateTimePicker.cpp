#include "bindkit/DateTimePicker.h"

#include "platform/db/DatabaseColumn.h"
#include "platform/db/SQLDateText.h"

#include <QKeyEvent>
#include <QLineEdit>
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
    case DateTimePicker::DateOnly: return WithFullYear(locale.dateFormat(QLocale::ShortFormat));
    case DateTimePicker::TimeOnly: return locale.timeFormat(QLocale::ShortFormat);
    case DateTimePicker::DateAndTime: break;
    }
    return WithFullYear(locale.dateTimeFormat(QLocale::ShortFormat));
}

// Far before any date a book could carry, so that no real date is taken
// for an empty picker.
const QDateTime NoDate(QDate(100, 1, 1), QTime(0, 0));

} // namespace

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setMinimumDateTime(NoDate);
    // The special text shows while the picker is at its lowest date; a blank
    // (not an empty text, which would switch the special text off) reads as
    // no date.
    setSpecialValueText(QStringLiteral(" "));
    Empty();
    setEnabled(false);
    setDisplayFormat(FormatFor(displayMode_));
    OpenOnFirstShow(this);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!Connector)
            return;
        if (DateChanged)
            DateChanged(SelectedDate());
        ReportChange();
    });
}

void DateTimePicker::SetDisplayMode(DisplayModes mode)
{
    displayMode_ = mode;
    setDisplayFormat(FormatFor(mode));
}

QDateTime DateTimePicker::SelectedDate() const
{
    return IsEmpty() ? QDateTime() : dateTime();
}

void DateTimePicker::SetSelectedDate(const QDateTime& date)
{
    if (date.isValid() && date > minimumDateTime())
        setDateTime(date);
    else
        Empty();
}

void DateTimePicker::ShowValue(const DatabaseColumn* value, int)
{
    SetSelectedDate(value ? value->DateTimeValue() : QDateTime());
}

std::optional<QVariant> DateTimePicker::ReadValue(int) const
{
    switch (DisplayMode()) {
    case DateAndTime: return IsEmpty() ? QVariant() : QVariant(SQLDateTime(SelectedDate()));
    case DateOnly: return IsEmpty() ? QVariant() : QVariant(SQLDate(SelectedDate()));
    default: return std::nullopt;
    }
}

bool DateTimePicker::IsEmpty() const
{
    return dateTime() <= minimumDateTime();
}

void DateTimePicker::stepBy(int steps)
{
    // Stepping from no date would start in the second century.
    if (IsEmpty())
        setDateTime(QDateTime::currentDateTime());
    else
        QDateTimeEdit::stepBy(steps);
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    const bool erases = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erases && (IsEmpty() || WholeTextSelected())) {
        Empty();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (IsEmpty() && typed.size() == 1 && typed.at(0).isDigit()) {
        // The digit is typed over today's date, into its first part.
        setDateTime(QDateTime::currentDateTime());
        setCurrentSectionIndex(0);
        setSelectedSection(currentSection());
    }
    QDateTimeEdit::keyPressEvent(event);
}

// Tab walks the date's sections; an empty picker has none to walk and lets
// the focus go on at once.
bool DateTimePicker::focusNextPrevChild(bool next)
{
    return IsEmpty() ? QWidget::focusNextPrevChild(next) : QDateTimeEdit::focusNextPrevChild(next);
}

bool DateTimePicker::WholeTextSelected() const
{
    const QLineEdit* line = lineEdit();
    return line->hasSelectedText() && line->selectedText() == line->text();
}

} // namespace BindKit
