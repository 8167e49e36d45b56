/*
 * A plain titled window whose closing also closes the other windows and ends the program.
 */
#include "app/StandInMainWindow.h"

#include "windows/ProgramInfo.h"

#include <QApplication>
#include <QCloseEvent>

StandInMainWindow::StandInMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(ProgramInfo::ProductName);
    resize(800, 600);
}

void StandInMainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // The other windows receive their close events before the event loop is told to end.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
