#pragma once

#include "library/LibraryAddress.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class Database;
struct FileType;

// Writes the books to the target, telling `progress` how many are written;
// answers what to tell the user, or nothing when the user stopped it.
// Throws OutputError and DatabaseException.
using BooksWriter = std::function<std::optional<QString>(Database& library, const QString& target,
                                                         const std::function<bool(int written)>& progress)>;

// The save dialog of one export: the name its last folder is remembered by,
// the type of file it saves and the name it suggests.
struct ExportTarget
{
    QString DialogName;
    const FileType& Type;
    QString SuggestedName;
};

// What the "Export All Books To ..." commands share: asks where to save,
// connects to the library, writes through `write` under a progress that
// can stop it, and tells the user how it went.
void ExportAllBooks(const LibraryAddress& library, const ExportTarget& target, QWidget* parent,
                    const BooksWriter& write);
