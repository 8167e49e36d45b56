#include "platform/db/Utf8.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Utf8 {

namespace {

// Widens the ASCII that begins the text, sixteen bytes at a time, and returns
// how many bytes it took. Most of a catalogue's text is ASCII, so this is
// where a decoding spends its time.
std::size_t WidenLeadingAscii(std::string_view text, char16_t*& out)
{
    std::size_t at = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    while (at + 16 <= text.size()) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // All sixteen are widened; units past the first non-ASCII byte are
        // written over by what follows, and the room for one unit per byte
        // covers them.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(chunk, zero));
        const int nonAscii = _mm_movemask_epi8(chunk);
        if (nonAscii != 0) {
            const auto ascii = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(nonAscii)));
            out += ascii;
            return at + ascii;
        }
        out += 16;
        at += 16;
    }
#endif
    for (; at < text.size() && static_cast<unsigned char>(text[at]) < 0x80; ++at)
        *out++ = static_cast<char16_t>(text[at]);
    return at;
}

// How many bytes of ASCII begin the text, counted sixteen at a time.
std::size_t LeadingAscii(std::string_view text)
{
    std::size_t at = 0;
#ifdef __SSE2__
    for (; at + 16 <= text.size(); at += 16) {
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

} // namespace

bool IsValid(std::string_view text)
{
    std::size_t at = 0;
    while (true) {
        at += LeadingAscii(text.substr(at));
        if (at == text.size())
            return true;
        const std::size_t length = DecodeMultiByte(text, at).second;
        if (length == 0)
            return false;
        at += length;
    }
}

std::optional<std::size_t> ToUtf16(std::string_view text, char16_t* out)
{
    char16_t* const begin = out;
    std::size_t at = 0;
    while (true) {
        at += WidenLeadingAscii(text.substr(at), out);
        if (at == text.size())
            return static_cast<std::size_t>(out - begin);
        const auto [codePoint, length] = DecodeMultiByte(text, at);
        if (length == 0)
            return std::nullopt;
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
