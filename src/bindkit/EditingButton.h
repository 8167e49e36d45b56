#pragma once

#include "bindkit/Bindable.h"
#include "platform/ui/SegmentedButton.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace BindKit {

class TableConnection;

// A segmented button carrying the editing commands of one table: Delete,
// New, Undo and Edit, each present when its flag is on. The window adds the
// segments itself; the present commands occupy consecutive segments in that
// fixed order. A press runs the command at its position, whatever the
// segment's caption reads, and then reaches the window through Pressed.
class EditingButton : public SegmentedButton, public Bindable
{
    Q_OBJECT

public:
    explicit EditingButton(QWidget* parent = nullptr);

    // Design-time properties.
    bool DeleteRow = false;
    bool NewRow = false;
    bool UndoRowChanges = false;
    bool EditRow = false;
    QString Table;                       // empty: the first connection offered
    QPointer<TableConnection> Connector; // nil until bound

    // Raised to the window once, when the button first shows (the base
    // class's hook of the same name comes first, hence the suffix).
    std::function<void()> OpeningProperty;
    // Given the failed command's name; returns the text to show, empty for none.
    std::function<QString(const QString&)> Error;

    void Bind(const TableConnections& connections) override;
    void SetEditButtonCaption(const QString& caption);
    // Position of the named command (case ignored) among the present ones; -1
    // when the command is absent.
    int ButtonIndex(const QString& name) const;

protected:
    void OnPressed(int index) override;
    void Opening() override;
    void Closing() override;

private:
    QStringList PresentCommands() const;
    void RunCommand(const QString& command);
};

} // namespace BindKit
