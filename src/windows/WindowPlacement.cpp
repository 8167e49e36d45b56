#include "windows/WindowPlacement.h"

#include "platform/ui/ProgramSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QString PlacementKey(const QWidget& window)
{
    return QStringLiteral("Windows/%1/Geometry").arg(window.objectName());
}

} // namespace

void PlaceOnMainScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void ShowInFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

// Qt's own record of a window's geometry knows the screen it was on and
// brings a window that would lie off the screens back onto one.
bool RestorePlacement(QWidget& window)
{
    const QByteArray geometry = ProgramSettings().value(PlacementKey(window)).toByteArray();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void SavePlacement(const QWidget& window)
{
    ProgramSettings().setValue(PlacementKey(window), window.saveGeometry());
}
