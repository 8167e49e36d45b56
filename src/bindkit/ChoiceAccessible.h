#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace BindKit {

// How assistive technology meets a choice list of the kit: by its name (the
// accessible name the window gives it, or its buddy label's text) with the
// choice as its value. Qt's own combo box on Linux gives its value as its
// name, so a form of choices would be read out as a column of values with
// nothing to say which field each one is.
class ChoiceAccessible : public QAccessibleWidget
{
public:
    explicit ChoiceAccessible(QComboBox* box);

    // Lets every choice list of the kit be met through this interface; once
    // is enough, later calls do nothing.
    static void Install();

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    QComboBox* Box() const;
};

} // namespace BindKit
