#pragma once

#include <QString>

// Where a library is: a library file by its path, or a server's database by
// its address. Which of the two is told once, when the text is read (from
// the command line, the settings, a dialog), so that no caller inspects the
// text again.
class LibraryAddress
{
public:
    // No library: Text() is empty.
    LibraryAddress() = default;

    // A postgresql:// or postgres:// address (any letter case) or libpq's
    // key=value form is a server's; any other text is a file's path, kept as
    // given.
    static LibraryAddress Parse(const QString& pathOrAddress);
    static LibraryAddress OfFile(const QString& path);
    static LibraryAddress OfServer(const QString& host, int port, const QString& databaseName, const QString& userName);

    bool IsServer() const { return server_; }
    bool IsFile() const { return !server_ && !text_.isEmpty(); }
    bool IsEmpty() const { return text_.isEmpty(); }

    // The path or the address as given: what the settings keep and a
    // command takes.
    const QString& Text() const { return text_; }
    // For the user: a path with the system's separators, an address as it is.
    QString Shown() const;
    // A window's title: the file's name, or the whole address.
    QString Name() const;

    // A file's path made absolute; a server's address unchanged.
    LibraryAddress Absolute() const;
    // A server is always worth trying; a file while it is there. A library
    // file that is gone is never made again in its place.
    bool MayBeThere() const;
    // True when both are files and their paths reach one file (links and
    // ".." followed); false for a server.
    bool IsSameFileAs(const LibraryAddress& other) const;

    bool operator==(const LibraryAddress&) const = default;

private:
    LibraryAddress(QString text, bool server) : text_(std::move(text)), server_(server) {}

    QString text_;
    bool server_ = false;
};
