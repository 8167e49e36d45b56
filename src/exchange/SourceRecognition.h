#pragma once

#include <QString>
#include <memory>

class BookSource;
class QIODevice;

// The books of a file chosen for import, by what the file holds rather than
// its name: a Tomekeep library file (a SQLite database, known by its first
// bytes) or a CSV or tab-separated file of books. `file` is open for reading
// at its start, on the file at `path`, which SQLite opens for itself when it
// is a library file. `library` names the library the books go to (a path or
// a server's address), which the file may not be: importing a library into
// itself would read the books it is adding. Throws ExchangeError when the
// file is the library or cannot be read as books.
std::unique_ptr<BookSource> OpenBookSource(QIODevice& file, const QString& path, const QString& library);
