/*
 * Turns a pressed segment into a row move on the bound connection. Bind picks the connection and
 * registers the button with it; OnPressed then maps the segment index through PresentMoves, so the
 * window's segments must match the four flags.
 */
#include "bindkit/NavigationButton.h"

#include "bindkit/BindableChoice.h"
#include "bindkit/TableConnection.h"

namespace BindKit {

NavigationButton::NavigationButton(QWidget* parent) : SegmentedButton(parent) {}

void NavigationButton::Bind(const TableConnections& connections)
{
    // A later call keeps the first connection; if that is destroyed, the QPointer turns null and
    // Bind chooses again.
    if (Connector)
        return;
    Connector = ChooseConnection(*this, Table, connections);
    if (Connector)
        Connector->BindNavigationButton(this);
}

QStringList NavigationButton::PresentMoves() const
{
    QStringList moves;
    if (FirstRow)
        moves << QStringLiteral("First");
    if (PreviousRow)
        moves << QStringLiteral("Previous");
    if (NextRow)
        moves << QStringLiteral("Next");
    if (LastRow)
        moves << QStringLiteral("Last");
    return moves;
}

void NavigationButton::OnPressed(int index)
{
    // With only PreviousRow and LastRow set, index 1 means Last, not Previous.
    const QStringList moves = PresentMoves();
    if (!Connector || index < 0 || index >= moves.size())
        return;
    const QString& move = moves.at(index);
    if (move == QStringLiteral("First"))
        Connector->MoveToFirstRow();
    else if (move == QStringLiteral("Previous"))
        Connector->MoveToPreviousRow();
    else if (move == QStringLiteral("Next"))
        Connector->MoveToNextRow();
    else
        Connector->MoveToLastRow();
}

void NavigationButton::Opening()
{
    // Every segment acts as a push button: a move leaves no segment selected.
    SetSelectionStyle(NoSelection);
    if (OpeningProperty)
        OpeningProperty();
}

} // namespace BindKit
