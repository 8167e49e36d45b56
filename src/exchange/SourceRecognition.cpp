#include "exchange/SourceRecognition.h"

#include "exchange/BookFile.h"
#include "exchange/ExchangeError.h"
#include "exchange/LibraryFileBooks.h"
#include "platform/files/FileIdentity.h"

#include <QDir>
#include <QIODevice>

namespace {

// The header every SQLite database file begins with.
bool IsSQLiteFile(QIODevice& file)
{
    static const QByteArray header("SQLite format 3", 16); // with its closing NUL
    return file.peek(header.size()) == header;
}

} // namespace

std::unique_ptr<BookSource> OpenBookSource(QIODevice& file, const QString& path, const QString& library)
{
    // Whatever path or link leads there.
    if (IsSameFile(path, library))
        throw ExchangeError(QStringLiteral("%1 is the library itself: its books cannot be imported into it.")
                                .arg(QDir::toNativeSeparators(path)));
    if (IsSQLiteFile(file))
        return std::make_unique<LibraryFileBooks>(path);
    return std::make_unique<BookFile>(file);
}
