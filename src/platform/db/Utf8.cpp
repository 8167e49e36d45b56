/*
 * Finds, lowers and converts UTF-8 text, taking runs of ASCII in bulk and other characters one at
 * a time. With SSE2 the ASCII loops handle sixteen bytes per step, and a plain loop finishes the
 * rest or does all the work elsewhere. ToUtf16 alternates between LeadingAscii and DecodeMultiByte
 * until the text ends or a sequence proves invalid.
 */
#include "platform/db/Utf8.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Utf8 {

std::size_t LeadingAscii(std::string_view text)
{
    std::size_t at = 0;
#ifdef __SSE2__
    for (; at + 16 <= text.size(); at += 16) {
        // The mask holds the top bit of each byte, which is set exactly for bytes beyond ASCII.
        // Its lowest set bit is the first such byte: a mask of binary 1000 ends the run at at + 3.
        const int nonAscii =
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)));
        if (nonAscii != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(nonAscii)));
    }
#endif
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

std::size_t LowerLeadingAscii(std::string_view text, char* out)
{
    std::size_t at = 0;
#ifdef __SSE2__
    // SSE2 compares strictly, so the bounds sit one outside A and Z. Setting bit 0x20 turns 'A'
    // (0x41) into 'a' (0x61).
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // Bytes beyond ASCII are negative as signed: never taken for capitals,
        // they are written as they are, for the caller to write over.
        const __m128i capitals = _mm_and_si128(_mm_cmpgt_epi8(block, beforeA), _mm_cmplt_epi8(block, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_or_si128(block, _mm_and_si128(capitals, caseBit)));
        if (const int nonAscii = _mm_movemask_epi8(block))
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(nonAscii)));
    }
#endif
    // Fewer than sixteen bytes are left here when SSE2 is used; otherwise this covers the whole
    // text.
    const std::size_t end = at + LeadingAscii(text.substr(at));
    std::transform(text.data() + at, text.data() + end, out + at,
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return end;
}

std::optional<std::size_t> ToUtf16(std::string_view text, char16_t* out)
{
    char16_t* const begin = out;
    std::size_t at = 0;
    while (true) {
        const std::size_t ascii = LeadingAscii(text.substr(at));
        out = std::copy_n(reinterpret_cast<const unsigned char*>(text.data() + at), ascii, out);
        at += ascii;
        if (at == text.size())
            return static_cast<std::size_t>(out - begin);
        const auto [codePoint, length] = DecodeMultiByte(text, at);
        if (length == 0)
            return std::nullopt;
        // Beyond U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper bits give
        // 0xD83D and lower ten bits 0xDE00.
        if (codePoint >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(codePoint);
        }
        at += length;
    }
}

} // namespace Utf8
