#pragma once

#include <QString>

class DatabaseException;

// The texts the report and export actions show, kept in one place so the
// main window's buttons and the actions say the same thing.
namespace ReportMessages {
inline const QString ReportWhileEditing =
    QStringLiteral("A report can not be done while editing or creating a reading");
inline const QString ExportWhileEditing =
    QStringLiteral("An export can not be done while editing or creating a reading");
inline const QString DatabaseNotFound = QStringLiteral("Database not found.");
inline const QString NoBooksFound = QStringLiteral("No books found for the specified date range.");
inline const QString SetPrinterToLandscape = QStringLiteral("In the next screen set your printer to landscape");
inline const QString CouldNotConnect = QStringLiteral("Could not connect to database");

// "Database Error: <number>", a blank line, then the database's own message.
QString DatabaseError(const DatabaseException& error);
// "Error: <message>".
QString Error(const QString& message);
// "Export completed successfully: <the file, as the desktop writes paths>".
QString ExportCompleted(const QString& file);
} // namespace ReportMessages

// The printed report and the PDF export refuse to run while a book is edited
// or created: when editing, shows the refusal and answers true.
bool RefuseReportWhileEditing(bool editing);
// The same for the spreadsheet export, whose refusal speaks of an export.
bool RefuseExportWhileEditing(bool editing);
