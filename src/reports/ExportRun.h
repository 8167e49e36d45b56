#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class SQLiteDatabase;
struct FileType;

// Writes the books to the target, telling `progress` how many are written;
// answers what to tell the user, or nothing when the user stopped it.
// Throws OutputError and DatabaseException.
using BooksWriter = std::function<std::optional<QString>(SQLiteDatabase& library, const QString& target,
                                                         const std::function<bool(int written)>& progress)>;

// What the "Export All Books To ..." buttons share: asks where to save a file
// of the type, connects to the library file, writes through `write` under a
// progress that can stop it, and tells the user how it went.
void ExportAllBooks(const QString& libraryFile, const FileType& type, const QString& suggestedName, QWidget* parent,
                    const BooksWriter& write);
