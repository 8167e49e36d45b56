#include "platform/db/sqlite/SQLiteCaseFolding.h"

#include <QString>
#include <QStringDecoder>
#include <sqlite3.h>

namespace SQLiteCaseFolding {

namespace {

enum class Case { Lower, Upper };

// Bytes that are not UTF-8 become U+FFFD, as everywhere Tomekeep shows a
// text. A leading byte order mark is a character like any other here:
// folding changes letters, it drops none.
QString Decoded(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

void Fold(sqlite3_context* context, sqlite3_value* argument, Case to)
{
    if (sqlite3_value_type(argument) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    const int size = sqlite3_value_bytes(argument);
    if (!bytes && size > 0) {
        sqlite3_result_error_nomem(context);
        return;
    }
    QString text = Decoded(QByteArrayView(bytes, size));
    const QByteArray folded = (to == Case::Upper ? std::move(text).toUpper() : std::move(text).toLower()).toUtf8();
    sqlite3_result_text64(context, folded.constData(), static_cast<sqlite3_uint64>(folded.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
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
