#pragma once

#include "bindkit/EntryControl.h"

#include <QDateTimeEdit>
#include <functional>

namespace BindKit {

// A date, or a date and time, bound to one column. It may hold no date, as a
// NULL column does: the field is then blank. The arrow keys, the wheel or a
// typed digit give an empty picker today's date to start from; Delete or
// Backspace over the whole selected text empties it again.
class DateTimePicker : public QDateTimeEdit, public EntryControl
{
    Q_OBJECT

public:
    enum DisplayModes { DateAndTime = 0, DateOnly = 1, TimeOnly = 2 };

    explicit DateTimePicker(QWidget* parent = nullptr);

    // Raised with the new date on every change, only while the picker is
    // bound; an unbound picker passes no change on. An invalid date means
    // the picker was emptied.
    std::function<void(const QDateTime&)> DateChanged;

    DisplayModes DisplayMode() const { return displayMode_; }
    void SetDisplayMode(DisplayModes mode);
    // Invalid while the picker holds no date.
    QDateTime SelectedDate() const;
    // An invalid date empties the picker.
    void SetSelectedDate(const QDateTime& date);
    bool IsEmpty() const;

    bool HasValue() const override { return !IsEmpty(); }
    QWidget* ControlWidget() override { return this; }
    // No value or NULL empties the picker.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    // The SQL date-and-time text, or the date text in date-only mode; NULL
    // when empty; nothing in time-only mode.
    std::optional<QVariant> ReadValue(int columnType) const override;

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // A date edit always holds some date: its lowest one stands for none.
    void Empty() { setDateTime(minimumDateTime()); }
    bool WholeTextSelected() const;

    DisplayModes displayMode_ = DateAndTime;
};

} // namespace BindKit
