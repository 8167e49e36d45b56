/*
 * Drives a numeric entry field the way a user and a window do: by key events, by reading the text
 * back as a number or a stored value, by building its display pattern from its properties, and by
 * moving the focus away. Tests whose results depend on separators or currency signs hold a
 * LocaleScope, so the machine's own settings do not decide them. The range tests share a fixture
 * with a shown window and recorded services, where leaving the field is a real focus change and
 * beeps and messages become log entries to compare.
 */
#include "bindkit/NumberField.h"
#include "bindkit/LocaleScope.h"
#include "bindkit/QtPrinting.h"
#include "support/RecordingServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

using BindKit::NumberField;

namespace {

// Types one character into the field with the insertion point at `cursor`
// and answers what the field then holds.
QString TypeInto(NumberField& field, const QString& text, int cursor, const QString& key)
{
    // setText sends no key event, so the starting text does not pass the key check. It also moves
    // the cursor to the end, which is why the position is set afterwards.
    field.setText(text);
    field.setCursorPosition(cursor);
    // The character travels as the event's text, not as a key code, so characters without a Qt key
    // of their own can be typed too.
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, key, Qt::NoModifier);
    return field.text();
}

struct KeyCase
{
    int DecimalPlaces;
    const char* Text;
    // Number of characters before the insertion point: 0 is in front of the text, 2 is behind
    // "12".
    int Cursor;
    const char* Key;
    bool Accepted;
};

// Only the TEST_P cases use this fixture. The plain TEST cases below share its name as a suite
// name and run without it.
class NumberFieldKeys : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

TEST_P(NumberFieldKeys, LetsThroughOnlyWhatKeepsTheTextANumber)
{
    LocaleScope locale(UnitedStates());
    const KeyCase c = GetParam();
    NumberField field;
    field.DecimalPlaces = c.DecimalPlaces;
    // A refused key must leave the text as it was. An accepted one appears at the cursor and
    // nothing else changes: "12" with "-" at 0 becomes "-12".
    QString expected = c.Text;
    if (c.Accepted)
        expected.insert(c.Cursor, QString::fromUtf8(c.Key));
    EXPECT_EQ(TypeInto(field, c.Text, c.Cursor, QString::fromUtf8(c.Key)), expected);
}

// For decimals the place of the cursor matters: in "12.34" a digit at 5 stands behind both allowed
// places and is refused, while at 3 it goes in and gives "12.534".
INSTANTIATE_TEST_SUITE_P(Cases, NumberFieldKeys,
                         ::testing::Values(
                             // Whole numbers: digits, and a minus sign at the start only.
                             KeyCase{0, "12", 2, "3", true}, KeyCase{0, "12", 2, "a", false},
                             KeyCase{0, "12", 2, " ", false}, KeyCase{0, "12", 0, "-", true},
                             KeyCase{0, "12", 1, "-", false}, KeyCase{0, "12", 2, ".", false},
                             KeyCase{0, "12", 2, "\u0663", false}, // an Arabic-Indic three is no digit Number() reads
                             // Decimals: no digit beyond the allowed places, a single separator.
                             KeyCase{2, "12.34", 5, "5", false}, KeyCase{2, "12.34", 3, "5", true},
                             KeyCase{2, "12.34", 0, "9", true}, KeyCase{2, "12.3", 4, "4", true},
                             KeyCase{2, "12.34", 2, ".", false}, KeyCase{2, "12", 2, ".", true},
                             KeyCase{2, "12", 2, "x", false}, KeyCase{2, "12", 1, "-", false}));

// From position 5 in "12.34", Left moves to 4, Backspace takes the 3 in front of the cursor, and
// Delete then takes the 4 behind it.
TEST(NumberFieldKeys, EditingKeysAlwaysPass)
{
    NumberField field;
    field.setText("12.34");
    field.setCursorPosition(5);
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "12.4");
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.text(), "12.");
}

TEST(NumberFieldKeys, TheLocalesDecimalSeparatorCounts)
{
    LocaleScope locale(Germany());
    NumberField field;
    // With one place allowed, the 5 in "12,5" uses it up, so the further digit at position 4 is
    // refused.
    field.DecimalPlaces = 1;
    EXPECT_EQ(TypeInto(field, "12", 2, "."), "12");
    EXPECT_EQ(TypeInto(field, "12", 2, ","), "12,");
    EXPECT_EQ(TypeInto(field, "12,5", 4, "1"), "12,5");
}

TEST(NumberFieldNumber, ReadsOnlyDigitsMinusAndTheDecimalSeparator)
{
    LocaleScope locale(UnitedStates());
    // Other characters are skipped, so "$1,2,3.5" reads as 123.5 wherever the commas stand. A
    // minus sign after digits ends the number: "12-3" is 12. Text without a digit gives 0.
    const std::vector<std::pair<QString, double>> cases = {
        {"$1,2,3.5", 123.5}, {"50 %", 50}, {"", 0},   {"-12.25", -12.25}, {"abc", 0}, {"-", 0},
        {".5", 0.5},         {"12-3", 12}, {"7.", 7},
    };
    NumberField field;
    for (const auto& [text, number] : cases) {
        field.setText(text);
        EXPECT_DOUBLE_EQ(field.Number(), number) << text.toStdString();
    }
}

// What the connection stores: nothing for no number, an exact integer for a
// field without decimals, and a text it cannot read kept as that text.
TEST(NumberFieldValue, IsTheWholeTextOrNothing)
{
    LocaleScope locale(UnitedStates());
    // The largest qlonglong is included because a detour through double would round it. In a field
    // without decimals "12.5" stays text instead of being cut to 12.
    const std::vector<std::tuple<int, QString, QVariant>> cases = {
        {0, "", QVariant()},
        {0, "-", QVariant()},
        {0, "042", QVariant(qlonglong(42))},
        {0, "-7", QVariant(qlonglong(-7))},
        {0, "9223372036854775807", QVariant(std::numeric_limits<qlonglong>::max())},
        {0, "12.5", QVariant("12.5")}, // a stored real shown in a whole-number field
        {0, "three", QVariant("three")},
        {2, "12.5", QVariant(12.5)},
        {2, "12.", QVariant(12.0)},
        {2, ".5", QVariant(0.5)},
    };
    NumberField field;
    for (const auto& [places, text, value] : cases) {
        field.DecimalPlaces = places;
        field.setText(text);
        EXPECT_EQ(field.Value(), value) << text.toStdString();
        // QVariant lets numbers of different types compare equal, 12 and 12.0 for example, so the
        // type needs a check of its own.
        EXPECT_EQ(field.Value().metaType(), value.metaType()) << text.toStdString();
    }
}

TEST(NumberFieldNumber, FollowsTheLocale)
{
    LocaleScope locale(Germany());
    NumberField field;
    // In German notation the point only groups digits and the comma starts the decimals. The
    // currency sign is skipped.
    field.setText("1.234,5 €");
    EXPECT_DOUBLE_EQ(field.Number(), 1234.5);
}

TEST(NumberFieldFormat, PatternFollowsTheProperties)
{
    LocaleScope locale(UnitedStates());
    struct Case
    {
        NumberField::NumberTypes Type;
        bool Thousands;
        int Decimals;
        QString Custom;
        QString Expected;
    };
    // Each pattern has a part for positive and a part for negative numbers, split by a semicolon,
    // with literal signs escaped by a backslash. A custom format fills both parts and overrides
    // the thousands and decimals settings beside it. The type made from 7 gets the same pattern as
    // Plain.
    const std::vector<Case> cases = {
        {NumberField::Plain, false, 0, "", "##############0;\\-##############0"},
        {NumberField::Plain, false, 2, "", "##############0.00;\\-##############0.00"},
        {NumberField::Plain, true, 0, "", "###,###,###,###,##0;\\-###,###,###,###,##0"},
        {NumberField::Currency, false, 2, "", "\\$##############0.00;\\-\\$##############0.00"},
        {NumberField::Percent, false, 1, "", "##############0.0\\%;\\-##############0.0\\%"},
        {NumberField::Custom, true, 2, "0.0#", "0.0#;\\-0.0#"},
        {NumberField::NumberTypes(7), false, 0, "", "##############0;\\-##############0"},
    };
    for (const Case& c : cases) {
        // A new field for each case keeps one case's properties out of the next.
        NumberField field;
        field.Type = c.Type;
        field.ThousandsSeparator = c.Thousands;
        field.DecimalPlaces = c.Decimals;
        field.Format = c.Custom;
        EXPECT_EQ(field.NumericTypeFormat(), c.Expected) << c.Expected.toStdString();
    }
}

TEST(NumberFieldFormat, UsesTheLocalesSeparators)
{
    LocaleScope locale(Germany());
    NumberField field;
    field.ThousandsSeparator = true;
    field.DecimalPlaces = 2;
    // The pattern is written with the locale's own signs: points between the groups, a comma
    // before the decimals.
    EXPECT_EQ(field.NumericTypeFormat(), "###.###.###.###.##0,00;\\-###.###.###.###.##0,00");
}

TEST(NumberFieldFormat, IsFixedWhenTheFieldOpens)
{
    LocaleScope locale(UnitedStates());
    NumberField field;
    field.DecimalPlaces = 1;
    QString formatWhenOpening;
    // Copies Format at the moment the handler runs, which shows that the pattern is in place
    // before the window hears of the opening.
    field.Opening = [&] { formatWhenOpening = field.Format; };
    field.show();
    EXPECT_EQ(formatWhenOpening, "##############0.0;\\-##############0.0");
    // Building the pattern again on the second show would give three decimals, so an unchanged
    // Format proves that it is built once.
    field.DecimalPlaces = 3;
    field.hide();
    field.show();
    EXPECT_EQ(field.Format, formatWhenOpening);
}

namespace {

// A field between two others on a shown window, so that the focus can
// really leave it.
class NumberFieldRange : public ::testing::Test
{
protected:
    // The layout gives both fields to Window as children, so Window deletes them and the raw
    // pointers need no cleanup.
    NumberFieldRange() : scope_(Services)
    {
        auto* layout = new QVBoxLayout(&Window);
        Field = new NumberField;
        Field->setObjectName("numPersonalRating");
        Field->MinimumValue = 1;
        Field->MaximumValue = 5;
        Other = new QLineEdit;
        layout->addWidget(Field);
        layout->addWidget(Other);
        Window.show();
        Window.activateWindow();
        // A widget has the focus only while its window is active, so the tests must not start
        // earlier. EXPECT is used because ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    }

    // Puts the text into the field, then moves the focus away as Tab does.
    void Leave(const QString& text)
    {
        Field->setFocus(Qt::TabFocusReason);
        Field->setText(text);
        // The tests compare the recorded calls right after this, without running the event loop,
        // so they rely on the focus events being handled within the call.
        Other->setFocus(Qt::TabFocusReason);
    }

    RecordingServices Services;
    QWidget Window;
    NumberField* Field;
    QLineEdit* Other;

private:
    // Takes Services when constructed, so it must be declared after it. As the last member it is
    // also destroyed first.
    ScopedServices scope_;
};

} // namespace

TEST_F(NumberFieldRange, ValuesOutsideTheRangeBeepShowTheMessageAndTakeTheFocusBack)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "The value of numPersonalRating cannot be less than 1."},
        {"0", "The value of numPersonalRating cannot be less than 1."},
        {"7", "The value of numPersonalRating cannot be greater than 5."},
    };
    for (const auto& [text, message] : cases) {
        // Without this the second case would still see the first one's beep and message.
        Services.Clear();
        Leave(text);
        EXPECT_EQ(Services.Calls(), QStringList({"Beep", "MessageBox: " + message})) << text.toStdString();
        EXPECT_TRUE(Field->hasFocus()) << text.toStdString();
        // The refused text stays in the field for the user to correct.
        EXPECT_EQ(Field->text(), text);
    }
}

TEST_F(NumberFieldRange, ValuesInsideTheRangePassSilently)
{
    // Both limits belong to the range: 1 and 5 pass just as 3 does.
    for (const QString text : {"1", "3", "5"}) {
        Leave(text);
        EXPECT_TRUE(Other->hasFocus()) << text.toStdString();
    }
    EXPECT_TRUE(Services.Calls().isEmpty());
}

TEST_F(NumberFieldRange, NamesTheFieldByItsDisplayNameAndWritesLimitsAsPlainNumbers)
{
    // The display name takes the place of the object name in the message, and the limit is written
    // with its decimals, not rounded to 3.
    Field->DisplayName = "Rating";
    Field->MinimumValue = 0.5;
    Field->MaximumValue = 2.5;
    Leave("3");
    EXPECT_EQ(Services.Messages(), QStringList{"The value of Rating cannot be greater than 2.5."});
}

TEST_F(NumberFieldRange, EqualLimitsMeanNoRange)
{
    // With both limits at 0 a real check would refuse -5 and 99999, so silence shows that the
    // check is off.
    Field->MinimumValue = 0;
    Field->MaximumValue = 0;
    for (const QString text : {"-5", "", "99999"})
        Leave(text);
    EXPECT_TRUE(Services.Calls().isEmpty());
    EXPECT_TRUE(Other->hasFocus());
}

TEST_F(NumberFieldRange, TheWindowsErrorHandlerReplacesOrSilencesTheMessage)
{
    std::vector<int> kinds;
    QString reply;
    // The reply is captured by reference, so setting it further down changes the handler's answer
    // without installing a new one.
    Field->Error = [&](int kind) {
        kinds.push_back(kind);
        return reply;
    };
    Leave("9");
    Leave("0");
    EXPECT_EQ(kinds, (std::vector<int>{NumberField::AboveMaximum, NumberField::BelowMinimum}));
    EXPECT_TRUE(Services.Calls().isEmpty());
    // An empty reply silences beep and message, but the value is still refused and the focus still
    // comes back.
    EXPECT_TRUE(Field->hasFocus());

    reply = "Ratings go from one to five.";
    Leave("9");
    EXPECT_EQ(Services.Calls(), QStringList({"Beep", "MessageBox: Ratings go from one to five."}));
}

TEST_F(NumberFieldRange, FocusLostReachesTheWindowAfterAnyMessage)
{
    QStringList callsWhenRaised;
    int raised = 0;
    // Copies the calls made so far. Two of them, the beep and the message, show that the event
    // comes after the message has been dealt with.
    Field->FocusLost = [&] {
        ++raised;
        callsWhenRaised = Services.Calls();
    };
    Leave("7");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(callsWhenRaised.size(), 2);
    Leave("3");
    // The event is raised once for each leaving, whether the value was refused or accepted.
    EXPECT_EQ(raised, 2);
}

TEST_F(NumberFieldRange, AContextMenuIsNoLeaving)
{
    Field->setFocus(Qt::TabFocusReason);
    Field->setText("9");
    // 9 is above the maximum of 5, so an ordinary leaving would beep. The event is sent directly
    // and carries the popup reason, which is all that tells the two apart.
    QFocusEvent popupFocus(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(Field, &popupFocus);
    EXPECT_TRUE(Services.Calls().isEmpty());
}

TEST_F(NumberFieldRange, AFieldTheUserCannotChangeIsNotChecked)
{
    int focusLost = 0;
    Field->FocusLost = [&] { ++focusLost; };
    Field->setReadOnly(true);
    Leave("9");
    EXPECT_TRUE(Services.Calls().isEmpty());
    EXPECT_TRUE(Other->hasFocus());
    // Only the range check is skipped for a read-only field. The window still hears that the focus
    // has left.
    EXPECT_EQ(focusLost, 1);
}
