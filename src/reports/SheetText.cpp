/*
 * Replaces what the sheet's XML cannot hold, cuts the text to the cell limit and only then encodes
 * it.
 */
#include "reports/SheetText.h"

#include <algorithm>

namespace {
bool XmlForbids(QChar character)
{
    const char16_t unit = character.unicode();
    return unit == 0 || unit == 0xFFFE || unit == 0xFFFF;
}
} // namespace

QByteArray SheetText::Fitted(QString text)
{
    // Searched first because writable iterators would make a shared text copy itself even with
    // nothing to replace.
    if (std::any_of(text.cbegin(), text.cend(), XmlForbids))
        std::replace_if(text.begin(), text.end(), XmlForbids, QChar(QChar::ReplacementCharacter));
    // A longer text has a unit at index 32767; if that is a low surrogate, 32,766 units are kept.
    cut_ = text.size() > MaxCellCharacters;
    // Never half of a character beyond U+FFFF.
    if (cut_)
        text.truncate(text.at(MaxCellCharacters).isLowSurrogate() ? MaxCellCharacters - 1 : MaxCellCharacters);
    return text.toUtf8();
}
