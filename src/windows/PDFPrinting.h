#pragma once

class QPdfDocument;
class QPrinter;

// Prints the document's pages, those of the printer's page range or all of
// them, one page of the document to a sheet, fitted to the sheet's printable
// area. Answers false when the printer could not be started.
bool PrintPDF(QPdfDocument& document, QPrinter& printer);
