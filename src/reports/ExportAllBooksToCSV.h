#pragma once

#include "library/LibraryAddress.h"

#include <QString>

class QWidget;

// The "Export All Books To CSV" command: asks where to save, then writes
// every book of the library file with all its columns to a CSV file through a
// connection of its own, and says how it went. The window refuses it first
// while a book is being edited (RefuseExportWhileEditing).
void ExportAllBooksToCSV(const LibraryAddress& libraryFile, QWidget* parent);
