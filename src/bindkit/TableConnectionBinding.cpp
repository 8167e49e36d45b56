/*
 * Ties the widgets of a window to table connections and answers later lookups over what was
 * registered. BindAllControls hands all the window's connections to each bindable widget and picks
 * the text entry control that gets focus first. The registration methods only store what they are
 * given, and the lookups by column or by primary key read that stored state.
 */
#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/WindowContents.h"
#include "platform/db/DatabaseException.h"

#include <QHash>

namespace BindKit {

namespace {

// Tab indexes at or above this are never a focus candidate.
constexpr int NoTabIndex = 100000;

// A control without a design-time tab index takes its place in the window's
// focus chain, which is what the Tab key follows.
class TabOrder
{
public:
    explicit TabOrder(QWidget* window) : window_(window) {}

    int IndexOf(const BindableWithData& control)
    {
        // Zero counts as a design-time index; only a negative value falls back to the focus chain.
        // Both kinds share one scale, so a control at chain position 2 comes before one with a
        // TabIndex of 3.
        if (control.TabIndex >= 0)
            return control.TabIndex;
        // The chain is read on first need, so a window whose controls all have their own index
        // never pays for the walk.
        if (positions_.isEmpty())
            ReadFocusChain();
        return positions_.value(control.ControlWidget(), NoTabIndex);
    }

private:
    void ReadFocusChain()
    {
        int position = 0;
        // Qt's focus chain is circular, so the walk ends on coming back to the window, which gets
        // no position itself.
        for (QWidget* widget = window_->nextInFocusChain(); widget && widget != window_;
             widget = widget->nextInFocusChain())
            positions_.insert(widget, position++);
    }

    QWidget* window_;
    QHash<const QWidget*, int> positions_;
};

} // namespace

QWidget* TableConnection::ParentWindow() const
{
    return WindowContents::WindowOf(this);
}

void TableConnection::BindAllControls(QWidget* window)
{
    if (Table.isEmpty())
        throw DatabaseException(
            QStringLiteral("The Table property for an instance of BindKit.Connector cannot be nil."));
    // The schema and the watch are set up even when there is no window to bind.
    UseTableSchema();
    WatchForChangesElsewhere();
    if (!window)
        return;

    const std::vector<TableConnection*> connections = WindowContents::Connections(window);
    TabOrder tabOrder(window);
    int lowestTabIndex = NoTabIndex;
    for (QWidget* widget : WindowContents::Controls(window)) {
        if (auto* entryControl = dynamic_cast<BindableWithData*>(widget)) {
            entryControl->Bind(connections);
            if (!entryControl->IsTextEntry())
                continue;
            const int tabIndex = tabOrder.IndexOf(*entryControl);
            // The strict comparison keeps the earlier control on a tie and shuts out NoTabIndex,
            // the starting value.
            if (tabIndex < lowestTabIndex) {
                lowestTabIndex = tabIndex;
                firstBindKitDesktopControlInTabOrder = widget;
            }
        } else if (auto* bindable = dynamic_cast<Bindable*>(widget)) {
            bindable->Bind(connections);
        }
    }
}

void TableConnection::BindEntryControl(BindableWithData* control, const QString& column)
{
    BoundControl entry;
    entry.control = control;
    entry.widget = control->ControlWidget();
    // An empty column means the control is named after its column.
    entry.Column = (column.isEmpty() ? control->ControlName() : column).toLower();
    BoundControls.push_back(entry);
}

BindableWithData* TableConnection::ControlForColumnDesktop(const QString& column) const
{
    for (const BoundControl& entry : BoundControls)
        if (entry.widget && SameName(entry.Column, column))
            return entry.control;
    return nullptr;
}

void TableConnection::BindListBoxControl(BindKit::QueryRowsListBox* list)
{
    BoundListBoxControl = list;
}

void TableConnection::BindListBoxColumn(BindKit::QueryRowsListBox* list, int columnIndex, const QString& column)
{
    list->SetColumnTagAt(columnIndex, column.toLower());
}

bool TableConnection::HasBoundListBox() const
{
    return !BoundListBoxControl.isNull();
}

BindKit::QueryRowsListBox* TableConnection::BoundQueryRowsListBox() const
{
    return BoundListBoxControl.data();
}

void TableConnection::BindSearchField(BindKit::SearchField* field)
{
    SearchField = field;
}

void TableConnection::OpenSearchField()
{
    if (!SearchField)
        return;
    // The hint is refreshed whether or not a search follows.
    SearchField->UpdateHint();
    if (SearchField->ShowAllRowsByDefault)
        SearchField->Search();
}

// The selected row is the one asked for nearly every time, so it is tried
// before the whole list is walked.
int TableConnection::RowWithPrimaryKey(const QVariant& key) const
{
    QueryRowsListBox* list = BoundListBoxControl.data();
    // An invalid key is turned away here, as it would otherwise equal the tag of a row that has
    // none.
    if (!list || !key.isValid())
        return -1;
    const int selected = list->SelectedRowIndex();
    if (selected >= 0 && list->RowTagAt(selected) == key)
        return selected;
    const int count = list->RowCount();
    for (int row = 0; row < count; ++row)
        if (list->RowTagAt(row) == key)
            return row;
    return -1;
}

} // namespace BindKit
