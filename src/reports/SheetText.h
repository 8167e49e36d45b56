#pragma once

#include <QByteArray>
#include <QString>

// The most a spreadsheet cell holds: 32,767 characters, counted in UTF-16
// units as spreadsheet programs count them.
constexpr qsizetype MaxCellCharacters = 32767;

// Makes a text from the library fit a spreadsheet cell. The sheet is XML,
// and a few characters XML cannot hold at all (NUL, U+FFFE, U+FFFF; the
// writer escapes the other control characters itself) make the whole file
// unreadable: they become U+FFFD, as bytes that are not UTF-8 already have
// when the text was read. A text longer than a cell holds is cut at the
// limit, between two characters.
class SheetText
{
public:
    // The text as the cell should hold it, in UTF-8.
    QByteArray Fitted(QString text);
    // True when the last text fitted was cut.
    bool WasCut() const { return cut_; }

private:
    bool cut_ = false;
};
