/*
 * Converts values both ways between QVariant and libpq. Result cells arrive as text and are turned
 * into a QVariant by the OID of their column. Statement values go through Parameters::Add, which
 * picks a text or binary form and lets Push store it in parallel arrays, whose pointers libpq then
 * reads. One table of type codes serves both the lookup in C++ and the CASE expression built for
 * SQL.
 */
#include "platform/db/postgres/PostgreSQLValues.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/SQLDateText.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <limits>

namespace PostgreSQLValues {
namespace {

struct TypeCode
{
    Oid type;
    int code;
};

// clang-format off
constexpr TypeCode TypeCodes[] = {
    {TypeOid::Int2, FieldType::SmallInt},  {TypeOid::Int4, FieldType::Integer},   {TypeOid::Int8, FieldType::Int64},
    {TypeOid::ObjectId, FieldType::Int64}, {TypeOid::Text, FieldType::Text},      {TypeOid::Varchar, FieldType::Char},
    {TypeOid::Bpchar, FieldType::Char},    {TypeOid::Float4, FieldType::Double},  {TypeOid::Float8, FieldType::Double},
    {TypeOid::Numeric, FieldType::Decimal}, {TypeOid::Money, FieldType::Currency}, {TypeOid::Bytea, FieldType::Blob},
    {TypeOid::Bool, FieldType::Boolean},   {TypeOid::Date, FieldType::Date},      {TypeOid::Time, FieldType::Time},
    {TypeOid::Timestamp, FieldType::Timestamp}, {TypeOid::TimestampTz, FieldType::Timestamp},
};
// clang-format on

QByteArray PngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray ByteaValue(const char* text)
{
    size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    if (!bytes)
        throw DatabaseException(QStringLiteral("Out of memory while reading binary data."));
    // The bytes are copied with their length, so zero bytes inside survive, and libpq's own buffer
    // can be freed next.
    QByteArray value(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    PQfreemem(bytes);
    return value;
}

// The text the server takes for a value sent without a type of its own.
QByteArray TextOf(const QVariant& value)
{
    switch (value.typeId()) {
    // The server reads 1 and 0 as a boolean or as a number, whichever the place of use asks for.
    case QMetaType::Bool: return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    // Seventeen significant digits are enough for a double to read back as exactly the same value.
    case QMetaType::Float: return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate: return SQLDate(value.toDate()).toUtf8();
    case QMetaType::QDateTime: return SQLDateTime(value.toDateTime()).toUtf8();
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    default:
        if (!value.canConvert<QString>())
            throw DatabaseException(QStringLiteral("A value of type %1 cannot be stored in the database.")
                                        .arg(QString::fromLatin1(value.typeName())));
        return value.toString().toUtf8();
    }
}

// Decides what is sent as NULL: an invalid or null variant, and also a date, date with time or
// picture that is present but holds nothing.
bool IsNoValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // An invalid date is no date, as the date controls mean it.
    if (value.typeId() == QMetaType::QDate)
        return !value.toDate().isValid();
    if (value.typeId() == QMetaType::QDateTime)
        return !value.toDateTime().isValid();
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>().isNull();
    return false;
}

} // namespace

int FieldTypeOf(Oid type)
{
    for (const TypeCode& entry : TypeCodes) {
        if (entry.type == type)
            return entry.code;
    }
    return FieldType::Unknown;
}

// Built from the same table as FieldTypeOf, so both agree on every type. Each entry adds one
// branch: Bool, OID 16, gives WHEN 16 THEN and its code, and an OID not listed falls to ELSE.
QString FieldTypeSQL(const QString& typeExpression)
{
    QStringList cases;
    for (const TypeCode& entry : TypeCodes)
        cases << QStringLiteral("WHEN %1 THEN %2").arg(entry.type).arg(entry.code);
    return QStringLiteral("CASE %1 %2 ELSE %3 END")
        .arg(typeExpression, cases.join(QLatin1Char(' ')))
        .arg(FieldType::Unknown);
}

QVariant ValueOf(const PGresult* result, int row, int column)
{
    // Must come before the text is read: PQgetvalue gives an empty string for NULL, which would
    // look like an empty text.
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case TypeOid::Int2:
    case TypeOid::Int4:
    case TypeOid::Int8:
    case TypeOid::ObjectId: return QVariant(QByteArray(text).toLongLong());
    case TypeOid::Bool: return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case TypeOid::Float4:
    case TypeOid::Float8:
    case TypeOid::Numeric: {
        const QByteArray number(text);
        // The server spells these special values as words, so they are matched before the ordinary
        // number conversion.
        if (number == "NaN")
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (number == "Infinity" || number == "-Infinity")
            return QVariant(number.startsWith('-') ? -std::numeric_limits<double>::infinity()
                                                   : std::numeric_limits<double>::infinity());
        return QVariant(number.toDouble());
    }
    case TypeOid::Bytea: return QVariant(ByteaValue(text));
    // Dates, times, money and types not named above stay as the server wrote them.
    default: return QVariant(QString::fromUtf8(text, PQgetlength(result, row, column)));
    }
}

// Adds one entry to every array but pointers_, so index i describes $i+1 in all of them. NULL is
// recorded from the value itself, as empty bytes may also be a real empty text.
void Parameters::Push(const QVariant& value, Oid type, bool binary, QByteArray bytes)
{
    null_.push_back(IsNoValue(value));
    lengths_.push_back(static_cast<int>(bytes.size()));
    texts_.push_back(std::move(bytes));
    types_.push_back(type);
    formats_.push_back(binary ? 1 : 0);
}

void Parameters::Add(const QVariant& value, Oid type)
{
    if (IsNoValue(value))
        return Push(value, type, false, {});
    // A type named here decides the text, whatever the variant holds: true added as Text goes as
    // "true", while without a type TextOf makes it "1".
    switch (type) {
    case TypeOid::Int8: return Push(value, type, false, QByteArray::number(value.toLongLong()));
    case TypeOid::Float8: return Push(value, type, false, QByteArray::number(value.toDouble(), 'g', 17));
    case TypeOid::Text: return Push(value, type, false, value.toString().toUtf8());
    default: break;
    }
    // Sent in binary format, so the bytes need no escaping and their length counts. The type
    // becomes Bytea even if the caller passed 0.
    if (value.typeId() == QMetaType::QByteArray)
        return Push(value, TypeOid::Bytea, true, value.toByteArray());
    if (value.typeId() == QMetaType::QImage)
        return Push(value, TypeOid::Bytea, true, PngBytes(value.value<QImage>()));
    Push(value, type, false, TextOf(value));
}

// The pointers are rebuilt on each call, because adding a value can move the stored arrays; they
// hold only until the parameters next change. A null pointer is how libpq is told of NULL, whereas
// an empty text still has a pointer to its terminating zero.
const char* const* Parameters::Values()
{
    pointers_.clear();
    for (size_t i = 0; i < texts_.size(); ++i)
        pointers_.push_back(null_[i] ? nullptr : texts_[i].constData());
    return pointers_.data();
}

} // namespace PostgreSQLValues
