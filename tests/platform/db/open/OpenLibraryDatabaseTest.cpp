/*
 * Checks how the text naming a library decides between a SQLite file and a PostgreSQL server,
 * first by opening it, then through IsServerLibrary alone. No running server is needed, as a
 * failed connection is the expected outcome.
 */
#include "platform/db/open/OpenLibraryDatabase.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/TempLibrary.h"

#include <gtest/gtest.h>
#include <utility>

TEST(OpenLibraryDatabase, APathIsASQLiteFileAndAnAddressAServer)
{
    TempLibrary library;
    // The temporary pointer owns the database until this statement ends, so the cast pointer may
    // be compared but not kept.
    EXPECT_NE(dynamic_cast<SQLiteDatabase*>(OpenLibraryDatabase(library.Path()).get()), nullptr);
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
            OpenLibraryDatabase(address);
            ADD_FAILURE() << address.toStdString();
        } catch (const DatabaseException& error) {
            EXPECT_TRUE(error.NoConnection()) << error.what();
            EXPECT_TRUE(error.Message().contains(QStringLiteral("127.0.0.1"))) << error.what();
        }
    }
}

TEST(OpenLibraryDatabase, OnlyLibpqsSchemesAndKeywordsMakeAServerAddress)
{
    // An equals sign is not enough: the word before it must be a keyword libpq knows, so "host=h"
    // is a server while "nosuchkeyword=1" and "./host=h.sqlite" are files. A scheme needs both
    // slashes.
    const std::pair<const char*, bool> cases[]{
        {"postgresql://h/db", true}, {"POSTGRES://h/db", true},   {"host=h", true},
        {"service = books", true},   {"books.sqlite", false},     {"/home/me/a=b.sqlite", false},
        {"nosuchkeyword=1", false},  {"postgresql:/h/db", false}, {"mysql://h/db", false},
        {"./host=h.sqlite", false},
    };
    for (const auto& [text, isServer] : cases)
        EXPECT_EQ(IsServerLibrary(QString::fromUtf8(text)), isServer) << text;
}
