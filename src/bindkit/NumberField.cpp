#include "bindkit/NumberField.h"

#include "bindkit/BindKit.h"
#include "platform/db/DatabaseColumn.h"
#include "platform/ui/Services.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace BindKit {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The platform's plain number text, without locale or trailing zeros: 1, 5, 2.5.
QString PlainNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

// The integer part of the pattern: up to fifteen digits, the last required.
QString IntegerPattern(bool grouped)
{
    if (!grouped)
        return QStringLiteral("##############0");
    const QString group = QLocale().groupSeparator();
    return QStringList{"###", "###", "###", "###", "##0"}.join(group);
}

enum class Reading { Empty, Partial, Whole, NotANumber };

struct NumberReading
{
    Reading Kind;
    QVariant Value; // set for a whole number
};

// How a text reads as the number a field with that many decimal places
// holds: an optional minus sign, digits, and with decimal places the
// locale's separator and more digits (the key filter keeps typing to the
// places, but a fraction typed between is still the number shown). A 64-bit
// integer or a double, never anything cut to fit.
NumberReading ReadNumberText(const QString& text, int decimalPlaces)
{
    if (text.isEmpty())
        return {Reading::Empty, {}};
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    const QRegularExpression number(QStringLiteral("^(-?)([0-9]*)(%1([0-9]*))?$").arg(separator));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return {Reading::NotANumber, {}};
    const QString digits = match.captured(2);
    const QString decimals = match.captured(4);
    const bool hasSeparator = !match.captured(3).isEmpty();
    if (hasSeparator && decimalPlaces == 0)
        return {Reading::NotANumber, {}};
    if (digits.isEmpty() && decimals.isEmpty())
        return {Reading::Partial, {}}; // "-", or a separator alone
    bool ok = false;
    QVariant value;
    if (decimalPlaces == 0)
        value = (match.captured(1) + digits).toLongLong(&ok);
    else
        value = QString(match.captured(1) + (digits.isEmpty() ? QStringLiteral("0") : digits) + u'.'
                        + (decimals.isEmpty() ? QStringLiteral("0") : decimals))
                    .toDouble(&ok);
    return ok ? NumberReading{Reading::Whole, value} : NumberReading{Reading::NotANumber, {}};
}

// Refuses a change that would leave a number field with a text it cannot
// read whole, such as a pasted "978-0-14-143951-8" that would otherwise read
// as 978. A text that was no number already (a stored text) may be edited
// towards one.
class NumberValidator : public QValidator
{
public:
    NumberValidator(const NumberField& field, const QString& acceptedText)
        : QValidator(const_cast<NumberField*>(&field)), field_(field), acceptedText_(acceptedText)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (ReadNumberText(input, field_.DecimalPlaces).Kind != Reading::NotANumber)
            return Acceptable;
        return ReadNumberText(acceptedText_, field_.DecimalPlaces).Kind == Reading::NotANumber ? Intermediate : Invalid;
    }

private:
    const NumberField& field_;
    const QString& acceptedText_;
};

} // namespace

NumberField::NumberField(QWidget* parent) : TextField(parent)
{
    setValidator(new NumberValidator(*this, acceptedText_));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { acceptedText_ = text; });
    connect(this, &QLineEdit::inputRejected, this, &NumberField::ReportRefusedInput);
}

void NumberField::ShowValue(const DatabaseColumn* value, int)
{
    if (!value || value->IsNull())
        clear();
    else if (Type == Percent)
        setText(PlainNumberText(value->DoubleValue() * 100));
    else
        setText(ColumnText(value));
}

std::optional<QVariant> NumberField::ReadValue(int) const
{
    const QVariant number = Value();
    const bool isNumber = number.isValid() && number.typeId() != QMetaType::QString;
    return Type == Percent && isNumber ? QVariant(number.toDouble() / 100) : number;
}

QVariant NumberField::Value() const
{
    const NumberReading reading = ReadNumberText(text(), DecimalPlaces);
    switch (reading.Kind) {
    case Reading::Whole: return reading.Value;
    case Reading::NotANumber: return text();
    case Reading::Empty:
    case Reading::Partial: break;
    }
    return {};
}

void NumberField::ReportRefusedInput()
{
    // Texts set by the program (a stored text, say) pass through the same
    // check; only what the user puts into the field they are in is refused.
    if (isReadOnly() || !isEnabled() || !hasFocus())
        return;
    const QString message =
        DecimalPlaces == 0
            ? LocalizedMessage(QStringLiteral("The value of <$1> must be a whole number from "
                                              "-9223372036854775808 to 9223372036854775807."),
                               {DisplayNameValue()})
            : LocalizedMessage(QStringLiteral("The value of <$1> must be a number."), {DisplayNameValue()});
    CurrentServices().Beep();
    CurrentServices().MessageBox(message);
}

double NumberField::Number() const
{
    const QString separator = QLocale().decimalPoint();
    QString kept;
    for (const QChar c : text()) {
        if (IsDigit(c) || c == u'-')
            kept += c;
        else if (separator == c)
            kept += u'.';
    }
    // Stray minus signs or separators end the number where they stop making
    // one, so "12-3" reads 12 rather than nothing.
    static const QRegularExpression leadingNumber(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?"));
    return leadingNumber.match(kept).captured(0).toDouble();
}

QString NumberField::NumericTypeFormat() const
{
    const QLocale locale;
    QString pattern = IntegerPattern(ThousandsSeparator);
    if (DecimalPlaces > 0)
        pattern += locale.decimalPoint() + QString(DecimalPlaces, u'0');
    switch (Type) {
    case Currency: pattern = u'\\' + locale.currencySymbol() + pattern; break;
    case Percent: pattern += QStringLiteral("\\%"); break;
    case Custom: pattern = Format; break;
    case Plain: break;
    }
    return pattern + QStringLiteral(";\\-") + pattern;
}

bool NumberField::KeyDown(const QString& key) const
{
    const QString separator = QLocale().decimalPoint();
    const int insertion = hasSelectedText() ? selectionStart() : cursorPosition();
    if (key == u"-" && insertion == 0)
        return text().startsWith(u'-') && !(hasSelectedText() && selectedText().startsWith(u'-'));
    if (key == separator)
        return DecimalPlaces == 0 || text().contains(separator);
    if (key.size() != 1 || !IsDigit(key.at(0)))
        return true;
    if (DecimalPlaces == 0)
        return false;
    // Digits past the allowed decimals are refused; the decimals themselves
    // and the integer part stay open.
    const int separatorAt = int(text().indexOf(separator));
    return separatorAt != -1 && separatorAt + DecimalPlaces < insertion;
}

void NumberField::Open()
{
    Format = NumericTypeFormat();
    TextField::Open();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    // Only keys that type a character are filtered: navigation, deletion and
    // shortcuts such as paste type none and always pass.
    const QString typed = event->text();
    const bool typesCharacter =
        !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (typesCharacter && KeyDown(typed)) {
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    TextField::focusOutEvent(event);
    // A context menu or another application taking the focus does not mean
    // the user has finished with the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    CheckRange();
    if (FocusLost)
        FocusLost();
}

void NumberField::CheckRange()
{
    // A field the user cannot change must not hold the focus for a
    // correction: a row on show may well hold a value outside the range.
    if (MinimumValue == MaximumValue || isReadOnly() || !isEnabled())
        return;
    const double number = Number();
    int kind;
    QString message;
    if (number < MinimumValue) {
        kind = BelowMinimum;
        message = LocalizedMessage(QStringLiteral("The value of <$1> cannot be less than <$2>."),
                                   {DisplayNameValue(), PlainNumberText(MinimumValue)});
    } else if (number > MaximumValue) {
        kind = AboveMaximum;
        message = LocalizedMessage(QStringLiteral("The value of <$1> cannot be greater than <$2>."),
                                   {DisplayNameValue(), PlainNumberText(MaximumValue)});
    } else {
        return;
    }
    if (Error)
        message = Error(kind);
    if (!message.isEmpty()) {
        CurrentServices().Beep();
        CurrentServices().MessageBox(message);
    }
    // The value stays for the user to correct, with the focus back on it.
    setText(text());
    setFocus();
}

} // namespace BindKit
