#pragma once

#include <QString>

class QWidget;

// The "Export All Books To PDF" button: the printed book report, saved as a
// PDF file the user names, through a connection of its own to the library
// file. Answers the saved file, for the window to show in its PDF view, or
// an empty text when nothing was saved (the user was told why, or cancelled).
// The window refuses it first while a book is being edited
// (RefuseReportWhileEditing).
QString ExportAllBooksToPDF(const QString& libraryFile, QWidget* parent);
