#pragma once

#include "app/OpeningStep.h"

#include <QApplication>

// The application object: carries the version data and, once created, puts
// the library in place before any window opens.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);

    // The opening step; false when the program cannot run (the user has
    // been told why).
    bool Opening(const LibraryAddress& library, const QString& consequence = ClosesWithoutLibrary);

    // Delivers every event. An exception that no handler caught stops here,
    // where it would otherwise pass through Qt, which cannot carry it, and
    // end the program without a word: the user is told and the program goes
    // on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;
};
