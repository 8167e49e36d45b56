#include "platform/db/SQLiteCaseFolding.h"

#include "platform/db/Utf8.h"

#include <QChar>
#include <QString>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace SQLiteCaseFolding {

namespace {

enum class Case { Lower, Upper };

// A search runs LOWER on three columns of every book, so folding must not
// allocate per call: the result is built here and copied out by SQLite.
std::string& ResultBuffer()
{
    thread_local std::string buffer;
    buffer.clear();
    return buffer;
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) & 0x80)
            return false;
    return true;
}

void UpperAscii(std::string_view text, std::string& out)
{
    for (const char c : text)
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

// Qt lowers each code point on its own, so lowering code point by code point
// gives what QString::toLower gives, without a QString. Only U+0130 (capital
// I with dot) lowers to two code points. A leading byte order mark stays, as
// any other character (QString::fromUtf8 would drop it). False, with out
// unfinished, when the text is not valid UTF-8.
bool LowerUtf8(std::string_view text, std::string& out)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto unit = static_cast<unsigned char>(text[at]);
        if (unit < 0x80) {
            out.push_back(unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit - 'A' + 'a') : static_cast<char>(unit));
            ++at;
            continue;
        }
        const auto [codePoint, length] = Utf8::DecodeMultiByte(text, at);
        if (length == 0)
            return false;
        if (codePoint == 0x130) {
            out.push_back('i');
            Utf8::Append(0x307, out);
        } else {
            Utf8::Append(QChar::toLower(codePoint), out);
        }
        at += length;
    }
    return true;
}

// Qt reads invalid UTF-8 as replacement characters and knows the special
// upper cases (ß to SS and the like).
void FoldWithQt(std::string_view text, Case to, std::string& out)
{
    const QString original = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    out = (to == Case::Upper ? original.toUpper() : original.toLower()).toStdString();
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
    const std::string_view text(bytes ? bytes : "", size);
    std::string& folded = ResultBuffer();
    folded.reserve(text.size());
    if (to == Case::Lower) {
        if (!LowerUtf8(text, folded))
            FoldWithQt(text, to, folded);
    } else if (IsAscii(text)) {
        UpperAscii(text, folded);
    } else {
        FoldWithQt(text, to, folded);
    }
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
