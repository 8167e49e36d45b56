/*
 * Runs the same checks over eleven kinds of entry control and then looks at the habits of single
 * ones. EveryControl puts one of each on a window, and All() hands them out as EntryControl
 * pointers, so a loop can ask each for its enabled state, its opening and its value. The later
 * tests cover choices, radio selection and date display. Callbacks are function members that the
 * tests fill with lambdas, which record in local variables what was raised and, where it matters,
 * in what order.
 */
#include "bindkit/CheckBox.h"
#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/ImageViewer.h"
#include "bindkit/Label.h"
#include "bindkit/NumberField.h"
#include "bindkit/PopupMenu.h"
#include "bindkit/QtPrinting.h"
#include "bindkit/RadioGroup.h"
#include "bindkit/Slider.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/db/SQLDateText.h"

#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace BindKit;

namespace {

// One of each entry control, all on one window.
struct EveryControl
{
    // Parent of the controls, which it deletes with itself; it comes first because their
    // initialisers take its address.
    QWidget Window;
    TextField* Text = new TextField(&Window);
    NumberField* Number = new NumberField(&Window);
    TextArea* Area = new TextArea(&Window);
    ComboBox* Combo = new ComboBox(&Window);
    PopupMenu* Popup = new PopupMenu(&Window);
    RadioGroup* Radio = new RadioGroup(&Window);
    DateTimePicker* Date = new DateTimePicker(&Window);
    CheckBox* Check = new CheckBox(&Window);
    Slider* Slide = new Slider(&Window);
    Label* Caption = new Label(&Window);
    ImageViewer* Viewer = new ImageViewer(&Window);

    // A control added above must be listed here too, or the loops below pass it by.
    std::vector<EntryControl*> All() const
    {
        return {Text, Number, Area, Combo, Popup, Radio, Date, Check, Slide, Caption, Viewer};
    }
};

} // namespace

TEST(EntryControls, OnlyTheTextAndNumberFieldsStartEnabled)
{
    EveryControl form;
    for (EntryControl* control : form.All()) {
        // The cast matches a TextField and anything derived from it, which is how a number field
        // can land on the enabled side as well.
        const bool textField = dynamic_cast<TextField*>(control) != nullptr;
        EXPECT_EQ(control->ControlWidget()->isEnabled(), textField)
            << control->ControlWidget()->metaObject()->className();
    }
}

TEST(EntryControls, OpeningReachesTheWindowOnceWhenItFirstShows)
{
    EveryControl form;
    std::map<EntryControl*, int> openings;
    for (EntryControl* control : form.All())
        control->Opening = [&openings, control] { ++openings[control]; };
    EXPECT_TRUE(openings.empty());
    form.Window.show();
    form.Window.hide();
    form.Window.show();
    // A control that never opened has no entry; operator[] then gives 0 and the check fails. The
    // second show must not raise the count above 1.
    for (EntryControl* control : form.All())
        EXPECT_EQ(openings[control], 1) << control->ControlWidget()->metaObject()->className();
}

TEST(EntryControls, HasValueFollowsEachControlsValue)
{
    EveryControl form;
    for (EntryControl* control : form.All())
        EXPECT_FALSE(control->HasValue()) << control->ControlWidget()->metaObject()->className();

    form.Text->setText("Emma");
    // A typed 0 counts as a value, unlike a slider resting at its minimum.
    form.Number->setText("0");
    form.Date->SetSelectedDate(QDateTime(QDate(1999, 12, 31), QTime(8, 0)));
    form.Area->setPlainText("Witty");
    form.Combo->setCurrentText("English");
    // Row 0 is the blank choice, which counts as no value, so row 1 is picked.
    form.Popup->addItems({"", "Fiction"});
    form.Popup->setCurrentIndex(1);
    form.Radio->Add(new QRadioButton("Paperback"));
    form.Radio->SetSelectedIndex(0);
    form.Check->setChecked(true);
    form.Slide->setRange(1, 5);
    // One above the minimum of 1, as a slider at its minimum has no value.
    form.Slide->setValue(2);
    form.Caption->UpdateText("Jane Austen");
    form.Viewer->SetImage(QImage(4, 4, QImage::Format_ARGB32));
    for (EntryControl* control : form.All())
        EXPECT_TRUE(control->HasValue()) << control->ControlWidget()->metaObject()->className();
}

TEST(EntryControls, EmptyChoicesAndTheMinimumCountAsNoValue)
{
    EveryControl form;
    form.Popup->addItems({"", "Fiction"});
    form.Popup->setCurrentIndex(0);
    EXPECT_FALSE(form.Popup->HasValue());

    form.Combo->addItems({"English"});
    form.Combo->setCurrentText("");
    EXPECT_FALSE(form.Combo->HasValue());

    form.Slide->setRange(1, 5);
    form.Slide->setValue(1);
    EXPECT_FALSE(form.Slide->HasValue());

    form.Radio->Add(new QRadioButton("Paperback"));
    form.Radio->SetSelectedIndex(0);
    // Selected first and then cleared, so this tests the return to no value and not the initial
    // state.
    form.Radio->SetSelectedIndex(-1);
    EXPECT_FALSE(form.Radio->HasValue());
}

TEST(EntryControls, EveryChangeReachesTheWindow)
{
    EveryControl form;
    QStringList raised;
    form.Text->TextChanged = [&] { raised << "text"; };
    form.Number->TextChanged = [&] { raised << "number"; };
    form.Area->TextChanged = [&] { raised << "area"; };
    form.Combo->TextChanged = [&] { raised << "combo text"; };
    form.Popup->SelectionChanged = [&](int index) { raised << "popup " + QString::number(index); };
    form.Check->ValueChanged = [&] { raised << "check"; };
    form.Slide->ValueChanged = [&] { raised << "slider"; };

    form.Text->setText("a");
    form.Number->setText("1");
    form.Area->setPlainText("b");
    form.Combo->setCurrentText("c");
    // Filling the empty popup makes its first row current, which raises "popup 0" before the
    // explicit choice raises "popup 1".
    form.Popup->addItems({"x", "y"});
    form.Popup->setCurrentIndex(1);
    form.Check->setChecked(true);
    form.Slide->setValue(3);
    EXPECT_EQ(raised, QStringList({"text", "number", "area", "combo text", "popup 0", "popup 1", "check", "slider"}));
}

TEST(EntryControls, TypedComboTextStaysOutOfTheChoices)
{
    ComboBox combo;
    // A combo box starts disabled, and a disabled widget takes no keys.
    combo.setEnabled(true);
    combo.addItems({"English", "French"});
    combo.setCurrentText("Klingon");
    // Return in an editable QComboBox adds the typed text as a row by default; the count of 2
    // shows that this one does not.
    QTest::keyClick(&combo, Qt::Key_Return);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.SelectedRowText(), "Klingon");
}

TEST(EntryControls, PopupSelectsTheRowWithTheTextOrNone)
{
    PopupMenu popup;
    popup.addItems({"Fiction", "Nonfiction"});
    popup.SelectRowWithText("Nonfiction");
    EXPECT_EQ(popup.currentIndex(), 1);
    // Without a matching row the earlier choice is dropped, not kept.
    popup.SelectRowWithText("Poetry");
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.SelectedRowText(), "");
}

TEST(RadioGroupSelection, ReportsEachNewSelectionAndItsClearing)
{
    RadioGroup group;
    for (const char* caption : {"Paperback", "Hardcover", "Audio"})
        group.Add(new QRadioButton(caption));
    QStringList raised;
    group.SelectionChanged = [&](QRadioButton* button) { raised << (button ? button->text() : "none"); };

    // Six calls give five reports: the second -1 changes nothing, and 7, past the last of three
    // buttons, clears the selection and so reports "none".
    group.SetSelectedIndex(1);
    group.SetSelectedIndex(2);
    group.SetSelectedIndex(-1);
    group.SetSelectedIndex(-1);
    group.SetSelectedIndex(0);
    group.SetSelectedIndex(7);
    EXPECT_EQ(raised, QStringList({"Hardcover", "Audio", "none", "Paperback", "none"}));
    EXPECT_EQ(group.SelectedIndex(), -1);
}

TEST(RadioGroupSelection, CountAddItemAtAndRemoveAll)
{
    RadioGroup group;
    auto* first = new QRadioButton("One");
    group.Add(first);
    group.Add(new QRadioButton("Two"));
    EXPECT_EQ(group.Count(), 2);
    EXPECT_EQ(group.ItemAt(0), first);
    EXPECT_EQ(group.ItemAt(1)->text(), "Two");
    // With two buttons, an index past the end or below 0 gives a null pointer.
    EXPECT_EQ(group.ItemAt(2), nullptr);
    EXPECT_EQ(group.ItemAt(-1), nullptr);
    group.RemoveAll();
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(group.SelectedIndex(), -1);
}

TEST(LabelText, UpdateTextShowsTheText)
{
    Label label;
    label.UpdateText("Jane Austen");
    EXPECT_EQ(label.text(), "Jane Austen");
}

TEST(DateTimePickerModes, KeepTheWholeValueItsColumnStores)
{
    const QDateTime value(QDate(2026, 10, 2), QTime(15, 4, 5));
    DateTimePicker picker;
    picker.SetSelectedDate(value);
    // The expected text goes down to the seconds, so a picker that cut its value to hours and
    // minutes would fail here.
    EXPECT_EQ(SQLDateTime(picker.SelectedDate()), "2026-10-02 15:04:05");
    picker.SetDisplayMode(DateTimePicker::DateOnly);
    EXPECT_EQ(picker.DisplayMode(), DateTimePicker::DateOnly);
    picker.SetSelectedDate(QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
    EXPECT_EQ(SQLDate(picker.SelectedDate()), "1999-12-31");
    // Asks for the four-digit year, where a short date format could show just 99.
    EXPECT_TRUE(picker.text().contains("1999"));
}

TEST(DateTimePickerModes, DateOnlyShowsNoTime)
{
    DateTimePicker picker;
    picker.SetDisplayMode(DateTimePicker::DateOnly);
    EXPECT_EQ(picker.displayedSections() & QDateTimeEdit::TimeSections_Mask, 0);
    picker.SetDisplayMode(DateTimePicker::DateAndTime);
    EXPECT_NE(picker.displayedSections() & QDateTimeEdit::HourSection, 0);
}

TEST(DateTimePickerModes, AnUnboundPickerPassesNoChangeOn)
{
    DateTimePicker picker;
    int raised = 0;
    picker.DateChanged = [&](const QDateTime&) { ++raised; };
    picker.SetSelectedDate(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    EXPECT_EQ(raised, 0);
}
