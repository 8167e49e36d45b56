#pragma once

#include "library/LibraryAddress.h"

#include <QString>

class QWidget;

// The "Print All Books" button: the printed book report of every book,
// read through a connection of its own to the library file, on the printer
// the user picks in the printer dialog. A "PrinterSetup.txt" in the working
// directory preselects the printer settings (see PrinterSetup.h). The window
// refuses it first while a book is being edited (RefuseReportWhileEditing).
void PrintAllBooks(const LibraryAddress& libraryFile, QWidget* parent);
