/*
 * Writes the books of small libraries to a CSV file in a temporary folder and reads the folder and
 * the file back. A test fills or breaks a library, opens a database on it and calls the writer
 * directly, so a failure reaches the test as an exception instead of a message. The fixture's
 * folder holds nothing but the target, which lets a listing of it reveal leftovers.
 */
#include "reports/BooksCsvFile.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "reports/ReportOrderBooks.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
class BooksCsvFileTest : public ::testing::Test
{
protected:
    QString Target() const { return output.filePath(QStringLiteral("Tomekeep.csv")); }
    QStringList FolderEntries() const
    {
        // Hidden entries are listed as well, so that a leftover whose name starts with a dot would
        // show.
        return QDir(output.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir output;
};

// The first value of each line after the header (the titles hold no comma).
QStringList Titles(const QString& file)
{
    QFile csv(file);
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QStringList titles;
    // Starts at 1 to pass the header; a final line break leaves an empty last piece, which is
    // skipped.
    for (qsizetype line = 1; line < lines.size(); ++line) {
        if (!lines[line].isEmpty())
            titles << QString::fromUtf8(lines[line].left(lines[line].indexOf(',')));
    }
    return titles;
}
} // namespace

TEST_F(BooksCsvFileTest, WritesEveryBookInTheReportOrder)
{
    TempLibrary library(false);
    AddBooksInMixedOrder(library);
    SQLiteDatabase database(library.Path());

    EXPECT_TRUE(WriteAllBooksToCsvFile(database, Target(), {}));

    EXPECT_EQ(Titles(Target()), TitlesInReportOrder());
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.csv")));
}

TEST_F(BooksCsvFileTest, FailureKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    TempLibrary library;
    // The library still opens without this table, so the error comes while the books are read.
    library.Execute(QStringLiteral("DROP TABLE Books"));
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older export");
    old.close();
    SQLiteDatabase database(library.Path());

    EXPECT_THROW(WriteAllBooksToCsvFile(database, Target(), {}), DatabaseException);

    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.csv")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older export"));
}
