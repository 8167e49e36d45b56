#pragma once

#include "bindkit/TextField.h"

#include <functional>

namespace BindKit {

// A one-line field holding a number: it lets through only the keys that keep
// the text a number, shows it by a display pattern and checks its range when
// the user leaves it.
class NumberField : public TextField
{
    Q_OBJECT

public:
    // An integer enumeration: a value outside the four named ones is a
    // valid Type too, and displays as Plain.
    enum NumberTypes : int { Plain = 0, Currency = 1, Percent = 2, Custom = 3 };
    // Error kinds handed to the Error event.
    enum RangeErrors { AboveMaximum = 1, BelowMinimum = 2 };

    explicit NumberField(QWidget* parent = nullptr);

    // Design-time properties.
    NumberTypes Type = Plain;
    bool ThousandsSeparator = false;
    int DecimalPlaces = 0;
    double MinimumValue = 0;
    double MaximumValue = 0; // equal to MinimumValue: the range is not tested

    // Raised after the range check, whatever its outcome.
    std::function<void()> FocusLost;
    // Given a RangeErrors kind; returns the message to show, empty for none.
    std::function<QString(int)> Error;

    // The value of the text, reading only digits, "-" and the decimal
    // separator; 0 for a text without any.
    double Number() const;
    // What the field holds, as the connection compares and stores it: no
    // value (an invalid QVariant) for an empty text or a lone minus sign, a
    // 64-bit integer when the field has no decimal places, else a double.
    // A text that is no number (a stored text shown as it is) is given as
    // that text, so that it is never mistaken for a number.
    QVariant Value() const;
    // The display pattern the properties describe, for positive and negative values.
    QString NumericTypeFormat() const;

    // No value or NULL empties the field; a percentage field shows the
    // stored fraction times 100 and gives its number back divided by 100.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int columnType) const override;

protected:
    // True when the typed character must not reach the text.
    bool KeyDown(const QString& key) const;
    void Open() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Reports a value outside MinimumValue..MaximumValue and takes the focus back.
    void CheckRange();
    // Says why a paste or a drop was refused.
    void ReportRefusedInput();

    // The text as it stood after the last change the field let through.
    QString acceptedText_;
};

} // namespace BindKit
