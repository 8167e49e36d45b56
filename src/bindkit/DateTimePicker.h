#pragma once

#include "bindkit/EntryControl.h"

#include <QDateTimeEdit>
#include <functional>

namespace BindKit {

// A date, or a date and time, bound to one column. It always has a value:
// the connection shows the current date and time when a row has none.
class DateTimePicker : public QDateTimeEdit, public EntryControl
{
    Q_OBJECT

public:
    enum DisplayModes { DateAndTime = 0, DateOnly = 1, TimeOnly = 2 };

    explicit DateTimePicker(QWidget* parent = nullptr);

    // Raised with the new date on every change, only while the picker is
    // bound; an unbound picker passes no change on.
    std::function<void(const QDateTime&)> DateChanged;

    DisplayModes DisplayMode() const { return displayMode_; }
    void SetDisplayMode(DisplayModes mode);
    QDateTime SelectedDate() const { return dateTime(); }
    void SetSelectedDate(const QDateTime& date) { setDateTime(date); }

    bool HasValue() const override { return true; }
    QWidget* ControlWidget() override { return this; }

private:
    DisplayModes displayMode_ = DateAndTime;
};

} // namespace BindKit
