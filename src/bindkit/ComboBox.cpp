#include "bindkit/ComboBox.h"

#include "bindkit/BindKit.h"

namespace BindKit {

ComboBox::ComboBox(QWidget* parent) : MenuControl(parent)
{
    setEditable(true);
    // What the user types is the value of this row only; it does not join
    // the list of choices.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (TextChanged)
            TextChanged();
        ReportChange();
    });
}

// A value that differs from a choice only in case ("Paperback" for
// "paperback") shows as the choice, so one library reads in one vocabulary.
// The stored value stays as it is until the user changes the field: the row
// is compared with what the form showed, not with what is stored.
void ComboBox::ShowValue(const DatabaseColumn* value, int)
{
    const QString text = ColumnText(value);
    const int choice = findText(text, Qt::MatchFixedString);
    const bool sameButCase = choice >= 0 && findText(text, Qt::MatchExactly) < 0;
    setCurrentText(sameButCase ? itemText(choice) : text);
}

} // namespace BindKit
