#include "reports/SheetText.h"

#include "platform/db/Utf8.h"
#include "platform/ui/ListBoxRows.h"

#include <QString>
#include <cstring>
#include <string_view>

namespace
{
constexpr char16_t Replacement = 0xFFFD;

bool XmlForbids(char32_t codePoint)
{
    return codePoint == 0 || codePoint == 0xFFFE || codePoint == 0xFFFF;
}

// Valid UTF-8 without a character XML forbids. An empty value (NULL has no
// bytes at all) is safe, and memchr must not be handed its null pointer.
bool IsXmlSafe(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return true;
    const std::string_view text(utf8.data(), std::size_t(utf8.size()));
    if (std::memchr(text.data(), 0, text.size()))
        return false;
    for (std::size_t at = Utf8::LeadingAscii(text); at < text.size(); at += Utf8::LeadingAscii(text.substr(at)))
    {
        const auto [codePoint, length] = Utf8::DecodeMultiByte(text, at);
        if (length == 0 || XmlForbids(codePoint))
            return false;
        at += length;
    }
    return true;
}
}

QByteArrayView SheetText::Fitted(QByteArrayView utf8)
{
    // A text of no more bytes than the limit has no more UTF-16 units.
    cut_ = false;
    if (utf8.size() <= MaxCellCharacters && IsXmlSafe(utf8))
        return utf8;
    QString text = ListBoxRows::Decoded(QUtf8StringView(utf8.data(), utf8.size()));
    for (QChar& character : text)
        if (XmlForbids(character.unicode()))
            character = QChar(Replacement);
    if (text.size() > MaxCellCharacters)
    {
        cut_ = true;
        // Never half of a character beyond U+FFFF.
        text.truncate(text.at(MaxCellCharacters).isLowSurrogate() ? MaxCellCharacters - 1 : MaxCellCharacters);
    }
    mended_ = text.toUtf8();
    return mended_;
}
