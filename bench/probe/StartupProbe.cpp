// Tomekeep as a person starts it, timed by the benchmark from exec: the
// program's own start-up, which here writes "shown" to stdout and quits once
// the window shows its first book. Given --bare LIBRARY instead, it does the
// bare work a start-up cannot beat: it opens the library as the program opens
// every connection, reads every row of Books as text and writes "shown".
#include "BareWork.h"

#include "app/TomekeepMain.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TextField.h"
#include "windows/Window1.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

bool FirstBookShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window1*>(widget))
            return window->SearchResults->RowCount() > 0 && window->SearchResults->SelectedRowIndex() == 0
                   && !window->txtBookName->text().isEmpty();
    return false;
}

void SayShown()
{
    std::puts("shown");
    std::fflush(stdout);
}

// Looked at whenever the event loop has nothing left to do, so the first
// book, once there, has been painted too. Runs as the application object is
// made, before it is whole: the watch begins with its event loop, and only
// in the window's.
void WatchForTheFirstBook()
{
    QTimer::singleShot(0, [] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                         QCoreApplication::instance(), [] {
                             static bool told = false;
                             if (told || !FirstBookShown())
                                 return;
                             told = true;
                             SayShown();
                             QCoreApplication::quit();
                         });
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForTheFirstBook)

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) {
        BareLibrary(QString::fromLocal8Bit(argv[2])).StepEveryColumnAsText({QStringLiteral("SELECT * FROM Books"), {}});
        SayShown();
        return 0;
    }
    return TomekeepMain(argc, argv);
}
