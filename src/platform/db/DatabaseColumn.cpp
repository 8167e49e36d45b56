/*
 * Reads the QVariant a column holds as text, number, boolean, date or picture, and encodes
 * pictures into bytes to store. Each reading goes by the type the variant really has, not by
 * type_, and gives an empty, zero or false result for NULL. Text and byte values share one numeric
 * parser that follows SQLite's CAST, so a number kept as text reads as SQLite would read it. The
 * readings change nothing; SetValue replaces the value, and SetPictureValue ends in it.
 */
#include "platform/db/DatabaseColumn.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/SQLDateText.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace {

// SQLite's own text for a REAL ("%!.15g": 3.0 reads "3.0", 0.1 reads "0.1"),
// so that StringValue matches what SQLite itself would give as text.
QString RealText(double number)
{
    char buffer[64];
    // The "!" is an extension of SQLite's own printf, so the C library's version cannot stand in
    // here. The size comes before the buffer in this call.
    sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", number);
    return QString::fromLatin1(buffer);
}

// The numeric prefix of a text, as SQLite's CAST reads it: blanks, a sign,
// digits, a fraction, an exponent. "12.5kg" gives "12.5", "abc" nothing.
QByteArray NumericPrefix(const QByteArray& text, bool allowReal)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i] >= '0' && text[i] <= '9')
        ++i;
    bool anyDigit = i > digitsStart;
    if (allowReal) {
        if (i < n && text[i] == '.') {
            // j looks ahead while i marks the end of what is accepted, so an incomplete fraction
            // or exponent is left out of the prefix.
            qsizetype j = i + 1;
            while (j < n && text[j] >= '0' && text[j] <= '9')
                ++j;
            // A dot counts with a digit on at least one side: "5." and ".5" are taken, a lone "."
            // is not.
            if (j > i + 1 || anyDigit) {
                anyDigit = anyDigit || j > i + 1;
                i = j;
            }
        }
        if (anyDigit && i < n && (text[i] == 'e' || text[i] == 'E')) {
            qsizetype j = i + 1;
            if (j < n && (text[j] == '+' || text[j] == '-'))
                ++j;
            const qsizetype exponentStart = j;
            while (j < n && text[j] >= '0' && text[j] <= '9')
                ++j;
            // An exponent without digits is not taken: "1e3" is read whole, while "1e+" stops at
            // "1".
            if (j > exponentStart)
                i = j;
        }
    }
    return anyDigit ? text.mid(start, i - start) : QByteArray();
}

qint64 ClampToInteger(double number)
{
    if (std::isnan(number))
        return 0;
    // As a double this constant rounds up to 2^63, one more than qint64 holds, so equality has to
    // saturate too; casting such a number would be undefined behaviour.
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    // The cast cuts towards zero: -2.7 gives -2.
    return static_cast<qint64>(number);
}

qint64 TextToInteger(const QByteArray& text)
{
    // CAST('12.7' AS INTEGER) is 12 and CAST('1e3' AS INTEGER) is 1: the
    // integer prefix only; an overlong one saturates as in SQLite.
    const QByteArray prefix = NumericPrefix(text, false);
    if (prefix.isEmpty())
        return 0;
    bool ok = false;
    const qint64 number = prefix.toLongLong(&ok);
    if (ok)
        return number;
    // The prefix is at most a sign and digits here, so a failed conversion means it was out of
    // range, and the sign tells at which end.
    return prefix.startsWith('-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

double TextToDouble(const QByteArray& text)
{
    const QByteArray prefix = NumericPrefix(text, true);
    return prefix.isEmpty() ? 0.0 : prefix.toDouble();
}

QByteArray TextBytes(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toUtf8();
}

bool IsIntegerType(int typeId)
{
    // Bool is left out, since IntegerValue and DoubleValue deal with it before they ask.
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

QDateTime ParseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QStringList formats = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),     QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),     QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-ddTHH:mm"),
    };
    // A format has to match the whole text, so a date with a time is not cut down to its date by
    // the shorter format.
    for (const QString& format : formats) {
        const QDateTime dateTime = QDateTime::fromString(trimmed, format);
        if (dateTime.isValid())
            return dateTime;
        // Ten characters is the length of "yyyy-MM-dd", the one format without a time. startOfDay
        // gives the first moment of the day even where a clock change skips midnight.
        if (format.size() == 10) {
            const QDate date = QDate::fromString(trimmed, format);
            if (date.isValid())
                return date.startOfDay();
        }
    }
    // Takes ISO forms the list lacks, such as a trailing Z or an offset from UTC. Text that fails
    // here too gives an invalid QDateTime.
    return QDateTime::fromString(trimmed, Qt::ISODateWithMs);
}

} // namespace

DatabaseColumn::DatabaseColumn(QString name, int type, QVariant value)
    : name_(std::move(name)), type_(type), value_(std::move(value))
{
}

void DatabaseColumn::SetValue(const QVariant& value)
{
    // type_ stays as it was, even when the new value is of another kind.
    value_ = value;
}

QString DatabaseColumn::TextOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        // value<QString>() takes the stored string as it is; toString() would
        // go through Qt's general conversion first (the list fill's hot path).
        return value.value<QString>();
    case QMetaType::LongLong: return QString::number(value.value<qlonglong>());
    case QMetaType::Double:
    case QMetaType::Float: return RealText(value.toDouble());
    // Matches SQLite, which keeps booleans as 1 and 0; QVariant's own text would be "true" or
    // "false".
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDate: return SQLDate(value.toDate());
    case QMetaType::QDateTime: return SQLDateTime(value.toDateTime());
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return value.toString();
    }
}

qint64 DatabaseColumn::IntegerValue() const
{
    if (IsNull())
        return 0;
    const int typeId = value_.typeId();
    if (typeId == QMetaType::Bool)
        return value_.toBool() ? 1 : 0;
    if (typeId == QMetaType::LongLong)
        return value_.value<qlonglong>();
    if (IsIntegerType(typeId))
        return value_.toLongLong();
    // QVariant's own conversion would round 2.7 to 3; this cuts it to 2 as CAST does, holds at the
    // ends of the range and turns NaN into 0.
    if (typeId == QMetaType::Double || typeId == QMetaType::Float)
        return ClampToInteger(value_.toDouble());
    if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray)
        return TextToInteger(TextBytes(value_));
    // Types not handled above go through Qt's conversion, and one that Qt cannot convert counts as
    // 0.
    bool ok = false;
    const qint64 number = value_.toLongLong(&ok);
    return ok ? number : 0;
}

double DatabaseColumn::DoubleValue() const
{
    if (IsNull())
        return 0.0;
    const int typeId = value_.typeId();
    if (typeId == QMetaType::Bool)
        return value_.toBool() ? 1.0 : 0.0;
    if (IsIntegerType(typeId) || typeId == QMetaType::Double || typeId == QMetaType::Float)
        return value_.toDouble();
    if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray)
        return TextToDouble(TextBytes(value_));
    bool ok = false;
    const double number = value_.toDouble(&ok);
    return ok ? number : 0.0;
}

bool DatabaseColumn::BooleanValue() const
{
    if (IsNull())
        return false;
    const int typeId = value_.typeId();
    if (typeId == QMetaType::Bool)
        return value_.toBool();
    // A few words count as true in any letter case; other text is judged by its numeric prefix. So
    // "Yes" and "0.5" are true, while "no", "false" and empty text read as 0 and are false.
    if (typeId == QMetaType::QString || typeId == QMetaType::QByteArray) {
        const QString text = QString::fromUtf8(TextBytes(value_)).trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("on")
            || text == QLatin1String("t") || text == QLatin1String("y"))
            return true;
        return TextToDouble(text.toUtf8()) != 0.0;
    }
    // Compares the double and not the integer, so that 0.5 is true although IntegerValue gives 0
    // for it.
    return DoubleValue() != 0.0;
}

QDateTime DatabaseColumn::DateTimeValue() const
{
    if (IsNull())
        return {};
    switch (value_.typeId()) {
    case QMetaType::QDateTime: return value_.toDateTime();
    case QMetaType::QDate: return value_.toDate().startOfDay();
    case QMetaType::QString:
    case QMetaType::QByteArray: return ParseDateTime(QString::fromUtf8(TextBytes(value_)));
    default:
        // Numbers carry no agreed date meaning in this program's tables.
        return {};
    }
}

QImage DatabaseColumn::PictureValue() const
{
    if (IsNull())
        return {};
    if (value_.typeId() == QMetaType::QImage)
        return value_.value<QImage>();
    // The decoder recognises the format from the bytes themselves, so pictures other than PNG can
    // be read too. Bytes it cannot decode give a null image.
    if (value_.typeId() == QMetaType::QByteArray)
        return QImage::fromData(value_.toByteArray());
    return {};
}

void DatabaseColumn::SetPictureValue(const QImage& picture, int format, int quality)
{
    // Comes first, so an unsupported format is refused even for a null picture and the column
    // keeps its value.
    if (format != PictureFormatPNG)
        throw DatabaseException(
            QStringLiteral("The picture format %1 is not supported; use %2 (PNG).").arg(format).arg(PictureFormatPNG));
    if (picture.isNull()) {
        SetValue(QVariant());
        return;
    }
    // The picture is encoded into a local array and stored only once that has succeeded, so a
    // failed encoding leaves the old value untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG", quality))
        throw DatabaseException(QStringLiteral("The picture could not be encoded as PNG."));
    SetValue(bytes);
}
