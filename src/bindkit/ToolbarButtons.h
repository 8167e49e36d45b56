#pragma once

#include <QAction>
#include <QImage>
#include <QString>

namespace BindKit {

// A command button of the data toolbar. It starts with its default caption
// and its named picture as the icon; the window may change the caption
// before the toolbar adds it.
class ToolbarButton : public QAction
{
    Q_OBJECT

public:
    const QString DefaultCaption;
    // Shown when the button's command fails in the database; empty for a
    // button whose command cannot fail there.
    const QString ErrorMessage;

protected:
    ToolbarButton(const QString& defaultCaption, const QString& errorMessage, const QImage& icon, bool enabled,
                  QObject* parent);
};

// Closes the toolbar's window.
class BackToolbarButton : public ToolbarButton
{
    Q_OBJECT

public:
    explicit BackToolbarButton(QObject* parent = nullptr);
};

class DeleteToolbarButton : public ToolbarButton
{
    Q_OBJECT

public:
    explicit DeleteToolbarButton(QObject* parent = nullptr);
};

class EditToolbarButton : public ToolbarButton
{
    Q_OBJECT

public:
    explicit EditToolbarButton(QObject* parent = nullptr);
};

// Starts disabled; the connection enables it as its editing state changes.
class NewToolbarButton : public ToolbarButton
{
    Q_OBJECT

public:
    explicit NewToolbarButton(QObject* parent = nullptr);
};

// Starts disabled; the connection enables it while the form differs from the row.
class UndoToolbarButton : public ToolbarButton
{
    Q_OBJECT

public:
    explicit UndoToolbarButton(QObject* parent = nullptr);
};

} // namespace BindKit
