/*
 * Checks the TempLibrary helper itself: it creates a library file in a folder of its own, with or
 * without the seed books, and removes the folder when it is destroyed. Its counting, querying,
 * adding and removing are tried as well.
 */
#include "support/TempLibrary.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(TempLibraryFixture, BuildsTheSeedLibraryInATemporaryFolder)
{
    // Declared outside the inner block, so the path is still known once the library's destructor
    // has run.
    QString folder;
    {
        TempLibrary library;
        folder = library.Folder();
        EXPECT_TRUE(QFileInfo(library.Path()).isFile());
        EXPECT_EQ(QFileInfo(library.Path()).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_EQ(QFileInfo(library.Path()).fileName(), QStringLiteral("Tomekeep.sqlite"));
        EXPECT_EQ(library.BookCount(), 12);
        EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {1}).toString(),
                  QStringLiteral("Jane Austen"));
        // A NULL value and a result without rows both come back as an invalid QVariant; QueryValue
        // does not tell them apart.
        EXPECT_FALSE(library.QueryValue(QStringLiteral("SELECT Series FROM Books WHERE BookID = 1")).isValid());
        EXPECT_FALSE(library.QueryValue(QStringLiteral("SELECT 1 WHERE 0")).isValid());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(TempLibraryFixture, AddsAndRemovesBooks)
{
    TempLibrary library(false);
    EXPECT_EQ(library.BookCount(), 0);
    const qint64 key = library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Ulysses")},
                                        {QStringLiteral("SeriesNumber"), 3},
                                        {QStringLiteral("Author"), QVariant()}});
    EXPECT_GT(key, 0);
    EXPECT_EQ(
        library.QueryValue(QStringLiteral("SELECT typeof(SeriesNumber) FROM Books WHERE BookID = ?"), {key}).toString(),
        QStringLiteral("integer"));
    EXPECT_FALSE(library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {key}).isValid());
    const qint64 first = library.AddGeneratedBooks(20);
    // Generated books take the keys that follow the last one, and 1 + 20 gives the count of 21.
    EXPECT_EQ(first, key + 1);
    EXPECT_EQ(library.BookCount(), 21);
    library.RemoveAllBooks();
    EXPECT_EQ(library.BookCount(), 0);
    EXPECT_THROW(library.QueryValue(QStringLiteral("SELECT * FROM Nowhere")), std::runtime_error);
}
