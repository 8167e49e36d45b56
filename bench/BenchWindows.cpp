/*
 * Opens the main window and holds the caller in the event loop until the books it waits for are
 * shown, sleeping between events and testing again after each batch.
 */
#include "BenchWindows.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TextField.h"

#include <QCoreApplication>
#include <QFile>

BenchServices& InstalledServices()
{
    static BenchServices services;
    // Constructed after services, and so destroyed before it at exit.
    static ScopedServices installed(services);
    return services;
}

bool FirstBookShown(const Window1& window)
{
    return window.SearchResults->RowCount() > 0 && window.SearchResults->SelectedRowIndex() == 0
           && !window.txtBookName->text().isEmpty();
}

std::unique_ptr<Window1> OpenWindow(const QString& library)
{
    // Done before the window is built, so that it starts with the bench's answers to dialogs.
    InstalledServices();
    auto window = std::make_unique<Window1>(LibraryAddress::Parse(library));
    window->show();
    while (!FirstBookShown(*window))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return window;
}

void ListEveryBook(Window1& window)
{
    window.SearchResults->FinishAddingRows();
}

void WaitForFirstScreen(Window1& window)
{
    while (window.SearchBooks->SearchUnderWay())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double PeakResidentMegabytes()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    // A line such as "VmHWM: 204800 kB" gives 204800 / 1024 = 200.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
