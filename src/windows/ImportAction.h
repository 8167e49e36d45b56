#pragma once

#include "library/LibraryAddress.h"

#include <QString>

class QWidget;

// The "Import Books..." command: asks for a file of books (a book list, or a
// library file such as a backup, which is how a server library is restored),
// shows what importing it would do, and on the user's word adds its books to
// the library in one transaction through a connection of its own, under a
// progress that can cancel. Tells the user what was added, skipped and refused.
// Answers true when books were added, for the window to show them. The
// window refuses it first while a book is being edited.
bool ImportBooksFromFile(const LibraryAddress& libraryName, QWidget* parent);
