#pragma once

#include "library/LibraryAddress.h"

#include <QString>

class QWidget;

// The "Export All Books To Excel" button: asks where to save, then writes
// every book of the library file to an .xlsx workbook through a connection of
// its own, and says how it went. The window refuses it first while a book is
// being edited (RefuseExportWhileEditing).
void ExportAllBooksToExcel(const LibraryAddress& libraryFile, QWidget* parent);
