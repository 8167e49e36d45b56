#include "platform/db/FieldType.h"

#include <QRegularExpression>

namespace FieldType {

bool IsInteger(int code)
{
    return code == SmallInt || code == Integer || code == Int64;
}

bool IsText(int code)
{
    return code == Char || code == Text || code == String;
}

bool IsFloatingPoint(int code)
{
    return code == Float || code == Double || code == Decimal;
}

bool IsBinary(int code)
{
    return code >= Binary && code <= 17;
}

// Declared SQL types onto field-type codes.
//
// SQLite stores any value in any column; the declared type only gives the
// column an affinity, found by looking for key words in the upper-cased type
// name. We follow the same substring rules, refined so that the kinds the
// program tells apart (dates, booleans, 64-bit and small integers) keep
// their own codes. The rules are tried in this order; the first that matches
// gives the code:
//
//   empty or blank                                   0  Unknown
//   contains BOOL             (BOOLEAN, BOOL)        12 Boolean
//   contains DATETIME or TIMESTAMP                   10 Timestamp
//   contains DATE                                     8 Date
//   contains TIME                                     9 Time
//   contains CURRENCY or MONEY                       11 Currency
//   contains INT (SQLite's INTEGER affinity):
//       BIGINT, INT8, BIG INT (UNSIGNED BIG INT)     19 Int64
//       SMALLINT, TINYINT, INT2                       2 SmallInt
//       any other (INT, INTEGER, MEDIUMINT, INT4)     3 Integer
//   contains CHAR (CHAR, VARCHAR, NCHAR, NVARCHAR,
//       CHARACTER, VARYING CHARACTER)                 4 Char
//       (decided: every type spelled with CHAR, fixed or varying, is 4; the
//        program treats 4, 5 and 18 alike as text)
//   contains CLOB or TEXT                             5 Text
//   contains BLOB                                    15 Blob
//   contains BINARY (BINARY, VARBINARY)              14 Binary
//   contains REAL, FLOA or DOUB                       7 Double
//       (SQLite's REAL affinity: all are 8-byte floating point)
//   contains NUMERIC, NUMBER or DEC (DECIMAL)        13 Decimal
//   anything else (SQLite gives it NUMERIC affinity,
//   but its kind is not known)                        0 Unknown
int FromDeclaredType(const QString& declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    if (type.isEmpty())
        return Unknown;
    const auto has = [&type](const char* word) { return type.contains(QLatin1String(word)); };

    if (has("BOOL"))
        return Boolean;
    if (has("DATETIME") || has("TIMESTAMP"))
        return Timestamp;
    if (has("DATE"))
        return Date;
    if (has("TIME"))
        return Time;
    if (has("CURRENCY") || has("MONEY"))
        return Currency;
    if (has("INT")) {
        if (has("BIGINT") || has("INT8") || has("BIG INT"))
            return Int64;
        if (has("SMALLINT") || has("TINYINT") || has("INT2"))
            return SmallInt;
        return Integer;
    }
    if (has("CHAR"))
        return Char;
    if (has("CLOB") || has("TEXT"))
        return Text;
    if (has("BLOB"))
        return Blob;
    if (has("BINARY"))
        return Binary;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return Double;
    if (has("NUMERIC") || has("NUMBER") || has("DEC"))
        return Decimal;
    return Unknown;
}

int DeclaredLength(const QString& declaredType)
{
    static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch match = length.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace FieldType
