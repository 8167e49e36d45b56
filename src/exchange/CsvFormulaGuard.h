#pragma once

#include <QString>

// A spreadsheet program opening a CSV file runs a cell that begins with
// "=", "+", "-", "@", a tab or a carriage return as a formula. The CSV
// export writes such a text with a leading "'", as those programs expect,
// and Tomekeep takes exactly that "'" away again when it reads its own
// export back, so that every stored text returns unchanged. A text that
// already begins with quotes before such a character gains one quote more,
// so that the two steps undo each other for every text.
namespace CsvFormulaGuard {

QString Neutralised(const QString& text);
QString Restored(const QString& text);

} // namespace CsvFormulaGuard
