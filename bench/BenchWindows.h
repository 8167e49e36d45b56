#pragma once

#include "BenchServices.h"
#include "windows/Window1.h"

#include <QString>
#include <memory>

// The services every benchmark runs with, installed on first use.
BenchServices& InstalledServices();

// The window shows its first book: the list has rows, the first selected,
// and the form holds that book's title.
bool FirstBookShown(const Window1& window);

// Opens the main window over a library file or a server's address and
// returns once it shows its first book; the list may still be taking the
// rest of the books.
std::unique_ptr<Window1> OpenWindow(const QString& library);

// Takes every book still to come into the list, at once.
void ListEveryBook(Window1& window);

// Runs the event loop until the search typed last has shown its first
// screen (the search runs on a thread of its own).
void WaitForFirstScreen(Window1& window);

// The most resident memory this process has used so far, in megabytes.
double PeakResidentMegabytes();
