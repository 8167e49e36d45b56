#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// The files the reports write are checked with readers that share no code
// with the writers: poppler's pdfinfo, pdftotext and pdftoppm, and openpyxl
// under the system's Python.

// Runs the program and answers what it printed; a failed run fails the test
// and answers an empty text.
QString RunReader(const QString& program, const QStringList& arguments);

// pdftotext -layout of the pages first to last (all pages when 0).
QString PdfText(const QString& file, int firstPage = 0, int lastPage = 0);

// The workbook as read_xlsx.py describes it.
QJsonDocument ReadWorkbook(const QString& file);
