/*
 * Settles once, at construction, whether an address is a file's or a server's, and answers later
 * questions from that flag. Parse leaves the choice to IsServerAddress, while OfFile and OfServer
 * set it outright.
 */
#include "library/LibraryAddress.h"

#include "platform/db/open/DatabaseFactory.h"
#include "platform/files/FileIdentity.h"

#include <QDir>
#include <QFileInfo>

LibraryAddress LibraryAddress::Parse(const QString& pathOrAddress)
{
    return LibraryAddress(pathOrAddress, IsServerAddress(pathOrAddress));
}

// The text is not inspected, so a path that reads like a server's address is still a file's.
LibraryAddress LibraryAddress::OfFile(const QString& path)
{
    return LibraryAddress(path, false);
}

LibraryAddress LibraryAddress::OfServer(const QString& host, int port, const QString& databaseName,
                                        const QString& userName)
{
    return LibraryAddress(ServerAddressFromParts(host, port, databaseName, userName), true);
}

QString LibraryAddress::Shown() const
{
    return server_ ? text_ : QDir::toNativeSeparators(text_);
}

QString LibraryAddress::Name() const
{
    return server_ ? text_ : QFileInfo(text_).fileName();
}

LibraryAddress LibraryAddress::Absolute() const
{
    if (server_ || text_.isEmpty())
        return *this;
    return OfFile(QFileInfo(text_).absoluteFilePath());
}

bool LibraryAddress::MayBeThere() const
{
    return server_ || QFileInfo(text_).isFile();
}

bool LibraryAddress::IsSameFileAs(const LibraryAddress& other) const
{
    // IsFile is false for an empty address, so two empty ones are not the same file, though ==
    // finds them equal.
    return IsFile() && other.IsFile() && IsSameFile(text_, other.text_);
}
