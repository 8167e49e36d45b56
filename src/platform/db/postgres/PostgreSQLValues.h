#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <libpq-fe.h>
#include <vector>

// Internal to platform/db/postgres: values between Qt and the server, as
// the SQLite side gives and takes them. Results come as text; integers read
// as qlonglong (booleans as 1 and 0, as SQLite stores them), floating point
// and numeric as double, bytea as QByteArray, dates and times as the SQL
// date texts, everything else as QString; NULL as an invalid QVariant.
namespace PostgreSQLValues {

// The server's type OIDs that the program tells apart (pg_type).
namespace TypeOid {
constexpr Oid Bool = 16;
constexpr Oid Bytea = 17;
constexpr Oid Int8 = 20;
constexpr Oid Int2 = 21;
constexpr Oid Int4 = 23;
constexpr Oid Text = 25;
constexpr Oid ObjectId = 26;
constexpr Oid Float4 = 700;
constexpr Oid Float8 = 701;
constexpr Oid Money = 790;
constexpr Oid Bpchar = 1042;
constexpr Oid Varchar = 1043;
constexpr Oid Date = 1082;
constexpr Oid Time = 1083;
constexpr Oid Timestamp = 1114;
constexpr Oid TimestampTz = 1184;
constexpr Oid Numeric = 1700;
} // namespace TypeOid

// The field-type code (FieldType.h) of a column of that type; 0 when unknown.
int FieldTypeOf(Oid type);
// An SQL expression giving FieldTypeOf for the type OID in typeExpression.
QString FieldTypeSQL(const QString& typeExpression);

// The value of one result cell.
QVariant ValueOf(const PGresult* result, int row, int column);

// The values of one statement, kept in the form libpq sends them.
class Parameters
{
public:
    // type 0 lets the server take the type from where the value is used;
    // values of explicit types are sent as that type's text.
    void Add(const QVariant& value, Oid type = 0);

    int Count() const { return static_cast<int>(texts_.size()); }
    const Oid* Types() const { return types_.data(); }
    const char* const* Values();
    const int* Lengths() const { return lengths_.data(); }
    const int* Formats() const { return formats_.data(); }

private:
    void Push(const QVariant& value, Oid type, bool binary, QByteArray bytes);

    std::vector<QByteArray> texts_;
    std::vector<bool> null_;
    std::vector<const char*> pointers_;
    std::vector<Oid> types_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

} // namespace PostgreSQLValues
