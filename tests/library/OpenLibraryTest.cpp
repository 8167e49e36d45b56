/*
 * Checks how the text naming a library is told apart as a file path or a PostgreSQL address, and
 * what follows from it. Parse settles the kind, OpenLibraryDatabase picks the database by it, and
 * the naming and comparing methods treat files and servers differently. No server is needed: the
 * server addresses are either only parsed or point to a port where the connection is expected to
 * fail.
 */
#include "library/OpenLibrary.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <utility>

TEST(OpenLibraryDatabase, APathIsASQLiteFileAndAnAddressAServer)
{
    TempLibrary library;
    EXPECT_NE(dynamic_cast<SQLiteDatabase*>(OpenLibraryDatabase(library.Address()).get()), nullptr);
    // Both spellings of the scheme, in mixed case, and the keyword form with blanks before it and
    // around the equals sign.
    const QString addresses[]{
        QStringLiteral("postgresql://nobody@127.0.0.1:1/none"),
        QStringLiteral("postgres://nobody@127.0.0.1:1/none"),
        QStringLiteral("POSTGRESQL://nobody@127.0.0.1:1/none"),
        QStringLiteral("Postgres://nobody@127.0.0.1:1/none"),
        QStringLiteral("host=127.0.0.1 port=1 dbname=none user=nobody"),
        QStringLiteral("  dbname = none host=127.0.0.1 port=1"),
    };
    for (const QString& address : addresses) {
        // Nothing listens on port 1: the server's connection failure, not a file's.
        try {
            OpenLibraryDatabase(LibraryAddress::Parse(address));
            // Reached only if opening did not throw.
            ADD_FAILURE() << address.toStdString();
        } catch (const DatabaseException& error) {
            EXPECT_TRUE(error.NoConnection()) << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("127.0.0.1"))) << error.what();
        }
    }
}

TEST(LibraryAddress, OnlyLibpqsSchemesAndKeywordsMakeAServerAddress)
{
    // An equals sign alone does not make a server: the word before it must be a known keyword. So
    // "./host=h.sqlite" is a file, though "host=h" is not.
    const std::pair<const char*, bool> cases[]{
        {"postgresql://h/db", true}, {"POSTGRES://h/db", true},   {"host=h", true},
        {"service = books", true},   {"books.sqlite", false},     {"/home/me/a=b.sqlite", false},
        {"nosuchkeyword=1", false},  {"postgresql:/h/db", false}, {"mysql://h/db", false},
        {"./host=h.sqlite", false},
    };
    for (const auto& [text, isServer] : cases) {
        const LibraryAddress address = LibraryAddress::Parse(QString::fromUtf8(text));
        EXPECT_EQ(address.IsServer(), isServer) << text;
        EXPECT_EQ(address.IsFile(), !isServer) << text;
        // The text is kept as given, blanks included, as in "service = books".
        EXPECT_EQ(address.Text(), QString::fromUtf8(text));
    }
}

// A file is shown and named as a path, a server by its whole address, which
// is never taken for a path (made absolute, compared as a file).
TEST(LibraryAddress, FilesAndServersAreShownNamedAndComparedEachTheirWay)
{
    TempLibrary library;
    const LibraryAddress file = library.Address();
    EXPECT_EQ(file.Name(), QStringLiteral("Tomekeep.sqlite"));
    EXPECT_EQ(file.Shown(), library.Path());
    EXPECT_TRUE(file.MayBeThere());

    const QString relative = QDir::current().relativeFilePath(library.Path());
    const LibraryAddress viaRelative = LibraryAddress::Parse(relative);
    // Equality goes by the address as written, so two ways to name one file differ until made
    // absolute; IsSameFileAs sees through relative paths and links.
    EXPECT_NE(viaRelative, file);
    EXPECT_EQ(viaRelative.Absolute(), file);
    EXPECT_TRUE(viaRelative.IsSameFileAs(file));
    const QString link = library.Folder() + QStringLiteral("/link.sqlite");
    ASSERT_TRUE(QFile::link(library.Path(), link));
    EXPECT_TRUE(LibraryAddress::OfFile(link).IsSameFileAs(file));
    EXPECT_FALSE(LibraryAddress::OfFile(library.Folder() + QStringLiteral("/other.sqlite")).IsSameFileAs(file));
    EXPECT_FALSE(LibraryAddress::OfFile(library.Folder() + QStringLiteral("/gone.sqlite")).MayBeThere());

    const LibraryAddress server = LibraryAddress::Parse(QStringLiteral("postgresql://me@host/books"));
    EXPECT_EQ(server.Name(), server.Text());
    EXPECT_EQ(server.Shown(), server.Text());
    EXPECT_EQ(server.Absolute(), server);
    EXPECT_TRUE(server.MayBeThere());
    // False even for the same server, so this cannot be used to tell whether two server addresses
    // match.
    EXPECT_FALSE(server.IsSameFileAs(server));

    const LibraryAddress parts =
        LibraryAddress::OfServer(QStringLiteral("h"), 5432, QStringLiteral("db"), QStringLiteral("u"));
    EXPECT_TRUE(parts.IsServer());
    EXPECT_TRUE(LibraryAddress::Parse(parts.Text()).IsServer());
    // A default address is neither file nor server, so IsFile is not simply the opposite of
    // IsServer.
    EXPECT_TRUE(LibraryAddress().IsEmpty());
    EXPECT_FALSE(LibraryAddress().IsFile());
}
