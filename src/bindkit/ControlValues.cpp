/*
 * Carries values between a row set and the entry controls. Show turns a column of the current row
 * into what the control displays, and Read turns the control's state back into a value to store.
 * Both try dynamic_cast kind by kind and stop at the first match, so a new kind derived from
 * another must be tested before it. A conversion made in Show needs its inverse in Read, as with
 * percentages. From Read, an invalid QVariant means NULL, while an empty optional means there is
 * no value to give.
 */
#include "bindkit/ControlValues.h"

#include "bindkit/BindKit.h"
#include "bindkit/CheckBox.h"
#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/ImageViewer.h"
#include "bindkit/Label.h"
#include "bindkit/NumberField.h"
#include "bindkit/PopupMenu.h"
#include "bindkit/RadioGroup.h"
#include "bindkit/Slider.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/db/FieldType.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLDateText.h"

#include <QDateTime>
#include <QRadioButton>
#include <QTextEdit>

namespace BindKit::ControlValues {

namespace {

QString TextOf(const DatabaseColumn& column)
{
    // NULL and an empty string both come out as empty text, so a text control shows them alike.
    return column.IsNull() ? QString() : EncodeUTF8(column.StringValue());
}

int ColumnType(RowSet& rowSet, const QString& column)
{
    const int index = IndexOf(rowSet, column);
    return index < 0 ? FieldType::Unknown : rowSet.ColumnType(index);
}

// The platform's plain number text: no grouping, no trailing zeros.
QString PlainNumberText(double value)
{
    // Fifteen digits hide binary rounding: 0.07 * 100 is 7.000000000000001 as a double but prints
    // as 7.
    return QString::number(value, 'g', 15);
}

void ShowPicture(ImageViewer& viewer, const QImage& picture)
{
    // Read returns CurrentImage, so it must hold the picture at full size; the viewer's own image
    // is just the scaled copy. A viewer 400 wide gives a width limit of 360.
    viewer.CurrentImage = picture;
    if (picture.isNull())
    {
        viewer.SetImage({});
        return;
    }
    // A margin of a tenth keeps the picture clear of the viewer's edges.
    viewer.SetImage(TableConnection::ScaleImageTo(picture, static_cast<int>(0.9 * viewer.width()),
                                                  static_cast<int>(0.9 * viewer.height())));
}

void ShowInRadioGroup(RadioGroup& group, const QString& column, RowSet* rowSet)
{
    if (!rowSet)
    {
        group.SetSelectedIndex(-1);
        return;
    }
    // The column's type decides what the stored value means: an integer is the button's index
    // itself, a text is matched against the buttons to find the index. ReadRadioGroup makes the
    // same distinction in reverse.
    const int type = ColumnType(*rowSet, column);
    DatabaseColumn& value = rowSet->Column(column);
    if (FieldType::IsInteger(type))
        group.SetSelectedIndex(static_cast<int>(value.IntegerValue()));
    else if (FieldType::IsText(type))
        group.SetSelectedIndex(IndexOf(group, TextOf(value)));
}

std::optional<QVariant> ReadRadioGroup(const RadioGroup& group, int columnType)
{
    if (FieldType::IsInteger(columnType))
        return group.SelectedIndex();
    if (FieldType::IsText(columnType))
    {
        // When there is no button at the selected index, the value is an empty text rather than
        // NULL.
        const QRadioButton* selected = group.ItemAt(group.SelectedIndex());
        return selected ? selected->text() : QString();
    }
    return std::nullopt;
}

std::optional<QVariant> ReadDate(const DateTimePicker& picker)
{
    // Time-only mode is left out here so that it reaches the default below and gives no value at
    // all, even when the picker is empty; returning NULL would be a value to store.
    if (picker.IsEmpty() && picker.DisplayMode() != DateTimePicker::TimeOnly)
        return QVariant(); // no date: NULL
    switch (picker.DisplayMode())
    {
    case DateTimePicker::DateAndTime:
        return SQLDateTime(picker.SelectedDate());
    case DateTimePicker::DateOnly:
        return SQLDate(picker.SelectedDate());
    default:
        return std::nullopt;
    }
}

} // namespace

bool IsTextControl(const QWidget* widget)
{
    // The tests name Qt's base classes, so a widget derived from one of them counts too. A
    // DateTimePicker is a QDateTimeEdit and does not.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QTextEdit*>(widget);
}

void SetReadOnly(QWidget* widget, bool readOnly)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setReadOnly(readOnly);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setReadOnly(readOnly);
}

void Show(BindableWithData& control, const QString& column, RowSet* rowSet)
{
    // Fetched before any control is touched, so a column that cannot be read throws while the
    // control still shows its former content.
    DatabaseColumn* value = rowSet ? &rowSet->Column(column) : nullptr;
    const QString text = value ? TextOf(*value) : QString();

    if (auto* checkBox = dynamic_cast<CheckBox*>(&control))
        checkBox->setChecked(value && value->IntegerValue() == 1);
    else if (auto* comboBox = dynamic_cast<ComboBox*>(&control))
        comboBox->setCurrentText(text);
    else if (auto* picker = dynamic_cast<DateTimePicker*>(&control))
        picker->SetSelectedDate(value ? value->DateTimeValue() : QDateTime());
    else if (auto* viewer = dynamic_cast<ImageViewer*>(&control))
        ShowPicture(*viewer, value ? value->PictureValue() : QImage());
    else if (auto* label = dynamic_cast<Label*>(&control))
        label->setText(text);
    else if (auto* numberField = dynamic_cast<NumberField*>(&control))
    {
        // NULL has to be caught before the conversion so that the field goes blank instead of
        // showing a number. A stored 0.25 appears as 25 in a percentage field.
        if (!value || value->IsNull())
            numberField->clear();
        else if (numberField->Type == NumberField::Percent)
            numberField->setText(PlainNumberText(value->DoubleValue() * 100));
        else
            numberField->setText(text);
    }
    else if (auto* popupMenu = dynamic_cast<PopupMenu*>(&control))
    {
        // Index -1 leaves the menu with no row selected, for NULL and empty text alike.
        if (text.isEmpty())
            popupMenu->setCurrentIndex(-1);
        else
            popupMenu->SelectRowWithText(text);
    }
    else if (auto* radioGroup = dynamic_cast<RadioGroup*>(&control))
        ShowInRadioGroup(*radioGroup, column, rowSet);
    else if (auto* slider = dynamic_cast<Slider*>(&control))
        slider->setValue(value ? static_cast<int>(value->IntegerValue()) : slider->minimum());
    else if (auto* textArea = dynamic_cast<TextArea*>(&control))
        textArea->setPlainText(text);
    else if (auto* textField = dynamic_cast<TextField*>(&control))
        textField->setText(text);
}

std::optional<QVariant> Read(BindableWithData& control, int columnType)
{
    if (auto* viewer = dynamic_cast<ImageViewer*>(&control))
        return QVariant(viewer->CurrentImage);
    if (auto* label = dynamic_cast<Label*>(&control))
        return label->text();
    if (auto* numberField = dynamic_cast<NumberField*>(&control))
    {
        // A percentage field shows the stored fraction times 100.
        const QVariant number = numberField->Value();
        const bool isNumber = number.isValid() && number.typeId() != QMetaType::QString;
        return numberField->Type == NumberField::Percent && isNumber ? QVariant(number.toDouble() / 100) : number;
    }
    if (auto* slider = dynamic_cast<Slider*>(&control))
        return slider->value();
    if (auto* textArea = dynamic_cast<TextArea*>(&control))
        return textArea->toPlainText();
    if (auto* textField = dynamic_cast<TextField*>(&control))
        return textField->text();
    if (auto* picker = dynamic_cast<DateTimePicker*>(&control))
        return ReadDate(*picker);
    if (auto* checkBox = dynamic_cast<CheckBox*>(&control))
        return checkBox->isChecked() ? 1 : 0;
    // A ComboBox has no branch of its own in Read; it is handled here as the MenuControl it
    // derives from.
    if (auto* menu = dynamic_cast<MenuControl*>(&control))
        return menu->SelectedRowText();
    if (auto* radioGroup = dynamic_cast<RadioGroup*>(&control))
        return ReadRadioGroup(*radioGroup, columnType);
    return std::nullopt;
}

} // namespace BindKit::ControlValues
