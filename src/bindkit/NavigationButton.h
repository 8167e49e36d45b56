#pragma once

#include "bindkit/Bindable.h"
#include "platform/ui/SegmentedButton.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace BindKit {

class TableConnection;

// A segmented button that moves its connection to the first, previous, next
// or last row. The present moves occupy consecutive segments in that fixed
// order; the window adds the segments. A press reaches the window through
// Pressed after the move.
class NavigationButton : public SegmentedButton, public Bindable
{
    Q_OBJECT

public:
    explicit NavigationButton(QWidget* parent = nullptr);

    // Design-time properties.
    bool FirstRow = false;
    bool PreviousRow = false;
    bool NextRow = false;
    bool LastRow = false;
    QString Table;                       // empty: the first connection offered
    QPointer<TableConnection> Connector; // nil until bound

    // Raised to the window once, when the button first shows (the base
    // class's hook of the same name comes first, hence the suffix).
    std::function<void()> OpeningProperty;

    void Bind(const TableConnections& connections) override;

protected:
    void OnPressed(int index) override;
    void Opening() override;

private:
    QStringList PresentMoves() const;
};

} // namespace BindKit
