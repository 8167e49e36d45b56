#pragma once

#include <optional>
#include <string_view>
#include <utility>

// Reading and writing UTF-8 where going through QString would cost
// more than the work on the text itself.
namespace Utf8 {

// The code point starting at text[at] and its length in bytes; length 0 when
// the bytes there are not UTF-8 (overlong forms, surrogates and values beyond
// U+10FFFF included). text[at] must not be ASCII.
inline std::pair<char32_t, std::size_t> DecodeMultiByte(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // Two bytes (accented Latin, Greek, Cyrillic, Hebrew, Arabic) is the
    // common case, and the short one: such a sequence is never overlong past
    // its lead byte, a surrogate or beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (at + 1 < text.size() && (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80)
            return {static_cast<char32_t>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[at + 1]) & 0x3F)), 2};
        return {0, 0};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size())
        return {0, 0};
    for (std::size_t next = at + 1; next < at + length; ++next) {
        const auto unit = static_cast<unsigned char>(text[next]);
        if ((unit & 0xC0) != 0x80)
            return {0, 0};
        codePoint = (codePoint << 6) | (unit & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF)
        return {0, 0};
    return {codePoint, length};
}

// How many bytes of ASCII begin the text: most of a catalogue's text is
// ASCII, and this finds where it ends sixteen bytes at a time.
std::size_t LeadingAscii(std::string_view text);

// Writes the ASCII that begins the text at `out`, A to Z lowered, sixteen
// bytes at a time; returns how many bytes that was. `out` must have room for
// the whole text: the bytes after the ASCII may be written too, as they are.
std::size_t LowerLeadingAscii(std::string_view text, char* out);

// Writes UTF-8 as UTF-16 at `out`, which must have room for one unit per
// byte (UTF-8 never needs more). Returns how many units it wrote, or nothing
// when the text is not valid UTF-8. Nothing is dropped: a byte order mark is
// a character like any other here.
std::optional<std::size_t> ToUtf16(std::string_view text, char16_t* out);

// Writes the code point, which must be one, as UTF-8 at `out`, which must
// have room for four bytes; returns the end of what was written.
inline char* Write(char32_t codePoint, char* out)
{
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

} // namespace Utf8
