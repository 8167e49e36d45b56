#pragma once

#include <QJsonDocument>
#include <QList>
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

// A word on a PDF page as pdftotext -bbox finds it, in points from the top
// left of the page.
struct PdfWord
{
    QString Text;
    double Left, Top, Right, Bottom;
};

// The words of the first page, in pdftotext's reading order.
QList<PdfWord> PdfWordsOfFirstPage(const QString& file);

// The workbook as read_xlsx.py describes it.
QJsonDocument ReadWorkbook(const QString& file);
