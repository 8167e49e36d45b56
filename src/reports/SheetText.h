#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The most a spreadsheet cell holds: 32,767 characters, counted in UTF-16
// units as spreadsheet programs count them.
constexpr qsizetype MaxCellCharacters = 32767;

// Makes a text from the library fit a spreadsheet cell. The sheet is XML, and
// a single byte that is not UTF-8 makes the whole file unreadable: such bytes
// become U+FFFD, as the book list shows them, and so do the few characters
// XML cannot hold at all (NUL, U+FFFE, U+FFFF; the writer escapes the other
// control characters itself). A text longer than a cell holds is cut at the
// limit, between two characters.
class SheetText
{
public:
    // The text as the cell should hold it: the text itself when it fits, as
    // nearly all do, or a mended copy that lasts until the next call.
    QByteArrayView Fitted(QByteArrayView utf8);
    // True when the last text fitted was cut.
    bool WasCut() const { return cut_; }

private:
    QByteArray mended_;
    bool cut_ = false;
};
