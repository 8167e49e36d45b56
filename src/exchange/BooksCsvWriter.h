#pragma once

#include <functional>

class QIODevice;
class RowSet;

// Writes books as RFC 4180 CSV in UTF-8: a header row of the 21 column names
// of Books, then one row per book from the row set's current row on, lines
// ending in CRLF. A value holding a comma, a quote, a line end or blanks at
// either end is quoted; an empty text is written "" and NULL as nothing, so
// reading the file back tells them apart. `progress` is told how many books
// are written now and then and answers false to stop, which makes the answer
// false. Throws ExchangeError when the device takes no more.
bool WriteBooksCsv(RowSet& books, QIODevice& out, const std::function<bool(int written)>& progress);
