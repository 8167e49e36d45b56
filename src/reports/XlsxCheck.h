#pragma once

#include <QString>

// libxlsxwriter writes a sheet's rows to scratch files first, and never
// learns when the disk refused one of those writes: the workbook then closes
// without an error over a sheet cut short. Reading the sheet back from the
// written file is the one way to know. Throws OutputError, naming the file
// by shownName, unless the XML of worksheet number `sheet` (from 1) in the
// .xlsx file ends whole and holds `rows` rows.
void CheckWrittenSheet(const QString& file, const QString& shownName, int sheet, int rows);
