#include "platform/db/SQLiteCaseFolding.h"

#include "platform/db/Utf8.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>


namespace SQLiteCaseFolding {

namespace {

enum class Case { Lower, Upper };

// A search runs LOWER on three columns of every book, so folding must not
// allocate per call: results are built in this buffer, which only grows, and
// copied out by SQLite.
std::string& ResultBuffer()
{
    thread_local std::string buffer;
    return buffer;
}

// The lower case of a code point below U+0800, one or two bytes in UTF-8:
// accented Latin, Greek, Cyrillic and most other letters a catalogue holds
// beyond ASCII. Qt is asked once for all of them.
char32_t LowerOfTwoBytes(char32_t codePoint)
{
    static const std::array<char32_t, 0x800> lower = [] {
        std::array<char32_t, 0x800> table{};
        for (char32_t each = 0; each < table.size(); ++each)
            table[each] = QChar::toLower(each);
        return table;
    }();
    return lower[codePoint];
}

// Qt lowers each code point on its own, so lowering code point by code point
// gives what QString::toLower gives, without a QString. Only U+0130 (capital
// I with dot) lowers to two code points. A leading byte order mark stays, as
// any other character (QString::fromUtf8 would drop it). The lowered text's
// length, or nothing when the text is not valid UTF-8.
std::optional<std::size_t> LowerUtf8(std::string_view text, std::string& buffer)
{
    // No code point's lower case takes more than twice its bytes.
    const std::size_t room = 2 * text.size();
    if (buffer.size() < room)
        buffer.resize(room);
    char* const begin = buffer.data();
    char* out = begin;
    std::size_t at = 0;
    while (true) {
        const std::size_t ascii = Utf8::LowerLeadingAscii(text.substr(at), out);
        out += ascii;
        at += ascii;
        if (at == text.size())
            return static_cast<std::size_t>(out - begin);
        const auto [codePoint, length] = Utf8::DecodeMultiByte(text, at);
        if (length == 0)
            return std::nullopt;
        if (codePoint == 0x130) {
            *out++ = 'i';
            out = Utf8::Write(0x307, out);
        } else {
            out = Utf8::Write(codePoint < 0x800 ? LowerOfTwoBytes(codePoint) : QChar::toLower(codePoint), out);
        }
        at += length;
    }
}

// Qt reads invalid UTF-8 as replacement characters and knows the special
// upper cases (ß to SS and the like).
std::string FoldWithQt(std::string_view text, Case to)
{
    const QString original = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return (to == Case::Upper ? original.toUpper() : original.toLower()).toStdString();
}

// The folded text, kept in `buffer` when it is not the text itself.
std::string_view Folded(std::string_view text, Case to, std::string& buffer)
{
    if (to == Case::Lower) {
        if (const std::optional<std::size_t> length = LowerUtf8(text, buffer))
            return std::string_view(buffer).substr(0, *length);
    } else if (Utf8::LeadingAscii(text) == text.size()) {
        buffer.assign(text);
        std::transform(buffer.begin(), buffer.end(), buffer.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        return buffer;
    }
    buffer = FoldWithQt(text, to);
    return buffer;
}

void Fold(sqlite3_context* context, sqlite3_value* argument, Case to)
{
    if (sqlite3_value_type(argument) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    const auto size = static_cast<std::size_t>(sqlite3_value_bytes(argument));
    if (!bytes && size > 0) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const std::string_view folded = Folded(std::string_view(bytes ? bytes : "", size), to, ResultBuffer());
    sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

void Lower(sqlite3_context* context, int, sqlite3_value** arguments)
{
    Fold(context, arguments[0], Case::Lower);
}

void Upper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    Fold(context, arguments[0], Case::Upper);
}

} // namespace SQLiteCaseFolding
