#pragma once

struct sqlite3_context;
struct sqlite3_value;

// LOWER and UPPER for every script. SQLite's own fold ASCII only, so "über"
// would never match "Über". Both answer what QString::toLower and toUpper
// answer for the text, and NULL for NULL.
namespace SQLiteCaseFolding {

void Lower(sqlite3_context* context, int argumentCount, sqlite3_value** arguments);
void Upper(sqlite3_context* context, int argumentCount, sqlite3_value** arguments);

} // namespace SQLiteCaseFolding
