/*
 * Gives screen readers a combo box's name and value separately. Install registers a factory with
 * Qt, which calls it for an object that needs an interface; the resulting object answers each
 * query from the live box, so it stores no state, and what it doesn't handle goes to
 * QAccessibleWidget.
 */
#include "bindkit/ChoiceAccessible.h"

#include "bindkit/MenuControl.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace BindKit {

namespace {

QAccessibleInterface* ChoiceAccessibleFor(const QString&, QObject* object)
{
    // Null for other objects makes Qt go on to its remaining factories.
    auto* choice = qobject_cast<MenuControl*>(object);
    return choice ? new ChoiceAccessible(choice) : nullptr;
}

} // namespace

ChoiceAccessible::ChoiceAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

void ChoiceAccessible::Install()
{
    // Asked with the most derived class first, the factory is met before
    // Qt's own, which answers for QComboBox.
    static const bool installed = [] {
        QAccessible::installFactory(&ChoiceAccessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

QString ChoiceAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return Box()->currentText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State ChoiceAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = Box()->isEditable();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    return state;
}

QStringList ChoiceAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << showMenuAction();
}

void ChoiceAccessible::doAction(const QString& action)
{
    if (action == showMenuAction())
        Box()->showPopup();
    else
        QAccessibleWidget::doAction(action);
}

QComboBox* ChoiceAccessible::Box() const
{
    // The constructor accepts only a QComboBox, so the static cast is sound.
    return static_cast<QComboBox*>(widget());
}

} // namespace BindKit
