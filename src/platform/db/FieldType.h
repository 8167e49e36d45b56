#pragma once

#include <QString>

// Field-type codes reported by TableColumns ("FieldType") and DatabaseColumn::Type().
namespace FieldType {
constexpr int Unknown = 0;
constexpr int Date = 8;
constexpr int Time = 9;
constexpr int Timestamp = 10;
constexpr int Boolean = 12;
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Char = 4;
constexpr int Text = 5;
constexpr int Float = 6;
constexpr int Double = 7;
constexpr int Currency = 11;
constexpr int Decimal = 13;
constexpr int Binary = 14;
constexpr int Blob = 15; // 14 to 17 all mean binary data; SQLite columns report 15
constexpr int String = 18;
constexpr int Int64 = 19;

bool IsInteger(int code);
bool IsText(int code);
bool IsFloatingPoint(int code);
bool IsBinary(int code);

// Maps a column's declared SQL type onto a code; see FieldType.cpp for the rules.
int FromDeclaredType(const QString& declaredType);
// The first number in parentheses of a declared type ("VARCHAR(40)" 40,
// "DECIMAL(10,2)" 10); 0 when there is none.
int DeclaredLength(const QString& declaredType);
} // namespace FieldType
