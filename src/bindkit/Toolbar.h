#pragma once

#include "bindkit/Bindable.h"
#include "bindkit/ToolbarButtons.h"

#include <QPointer>
#include <QString>
#include <QToolBar>
#include <functional>

namespace BindKit {

class TableConnection;

// A window toolbar carrying the editing commands of one table as toolbar
// buttons. It creates its buttons on the event loop's next pass, once the
// window has set its flags, in the order Delete, New, Undo, Edit; a Back
// button is the window's to add.
class Toolbar : public QToolBar, public Bindable
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent = nullptr);

    // Design-time properties.
    QString Table;                       // empty: the first connection offered
    QPointer<TableConnection> Connector; // nil until bound
    bool DeleteButton = false;
    bool NewButton = false;
    bool UndoButton = false;
    bool EditButton = false;

    // Given each button just before the toolbar adds it, so that the window
    // can change its caption.
    std::function<void(ToolbarButton*)> Localize;

    void Bind(const TableConnections& connections) override;
    // nullptr when there is no button at index.
    QAction* ButtonAt(int index) const;
    int Count() const;

signals:
    // After the pressed button's command has run without a database error.
    void Pressed(QAction* item);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateButtons();
    void AddButton(ToolbarButton* button);
    void OnPressed(QAction* item);
    void RunCommand(QAction* item);
    void WatchWindow();
    void Closing();

    QPointer<QWidget> watchedWindow_;
    bool windowClosing_ = false;
};

} // namespace BindKit
