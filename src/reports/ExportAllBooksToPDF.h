#pragma once

#include "library/LibraryAddress.h"

#include <QString>

class QWidget;
class ReportLibrary;
class StagedProgress;

// The "Export All Books To PDF" button: the printed book report, saved as a
// PDF file the user names, through a connection of its own to the library
// file. Answers the saved file, for the window to show in its PDF view, or
// an empty text when nothing was saved (the user was told why, or cancelled).
// The window refuses it first while a book is being edited
// (RefuseReportWhileEditing).
QString ExportAllBooksToPDF(const LibraryAddress& libraryFile, QWidget* parent);

// Writes the book report of the library as a PDF file at target: into
// scratch files first, then joined beside the target and put in its place
// when complete. False when the progress was cancelled; the target is then
// as it was. Throws DatabaseException and OutputError.
bool WriteBooksReportPDF(ReportLibrary& library, const QString& target, StagedProgress& progress);
