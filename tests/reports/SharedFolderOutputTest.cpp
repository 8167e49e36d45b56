#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteBackup.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "platform/files/OutputError.h"
#include "reports/BooksWorkbookFile.h"
#include "support/LibraryFileReader.h"
#include "support/OutputFaults.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Another user (tests/child/SwappingUser.cpp) at work in the folder for as
// long as this object lives.
class SwappingUser
{
public:
    SwappingUser(const QString& folder, const QString& victim, const QString& decoy)
    {
        process_.start(QStringLiteral(TOMEKEEP_SWAPPING_USER), {folder, victim, decoy});
        ready_ = process_.waitForReadyRead(10000) && process_.readLine() == "ready\n";
    }
    ~SwappingUser() { Stop(); }

    bool Ready() const { return ready_; }
    // Whether it has swapped a temporary of an output so far: on a loaded
    // machine it may wake only after a short output is done, finding
    // nothing left to swap.
    bool HasSwapped()
    {
        process_.waitForReadyRead(200);
        swapped_ += process_.readAllStandardOutput();
        return swapped_.contains("swapped .");
    }
    void Stop()
    {
        process_.terminate();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    bool ready_ = false;
    QByteArray swapped_;
};

// A folder everyone may write to, without the sticky bit: anyone may rename
// or replace any name in it. The victim is a file only the exporting user
// may write; the decoy is a folder in which every name leads to it.
class SharedFolderOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "playing another user needs root";
        ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
        ::chmod(QFile::encodeName(guarded.path()).constData(), 0755);
        QFile file(Victim());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        ASSERT_TRUE(QDir(guarded.path()).mkdir(QStringLiteral("decoy")));
        for (const char* name : {"Tomekeep.xlsx", "Backup.sqlite", "Backup.sqlite-journal"})
            ASSERT_TRUE(QFile::link(Victim(), guarded.filePath(QStringLiteral("decoy/") + QLatin1String(name))));
    }

    QString Victim() const { return guarded.filePath(QStringLiteral("victim")); }
    QString Decoy() const { return guarded.filePath(QStringLiteral("decoy")); }

    QTemporaryDir shared;
    QTemporaryDir guarded;
    TempLibrary library;
};
} // namespace

// However the other user swaps names, an output writes its target and
// nothing else, and never leaves a link in the target's place.
TEST_F(SharedFolderOutputTest, AnOutputWritesOnlyItsTargetWhateverAnotherUserSwaps)
{
    const auto books = [this] {
        return WholeNumberInFile(library.Path(), QStringLiteral("SELECT COUNT(*) FROM Books"));
    };
    const struct
    {
        const char* Name;
        const char* Target;
        std::function<void(const QString&)> Write;
        std::function<bool(const QString&)> IsWhole;
    } cases[] = {
        {"spreadsheet", "Tomekeep.xlsx",
         [this](const QString& target) {
             SQLiteDatabase database(library.Path());
             WriteAllBooksToWorkbook(database, target, [](int) { return true; });
         },
         [](const QString& target) { return FileBytes(target).startsWith("PK"); }},
        {"backup", "Backup.sqlite", [this](const QString& target) { BackupDatabaseFile(library.Path(), target); },
         [&books](const QString& target) {
             return WholeNumberInFile(target, QStringLiteral("SELECT COUNT(*) FROM Books")) == books();
         }},
    };
    for (const auto& [name, targetName, write, isWhole] : cases) {
        SCOPED_TRACE(name);
        const QString target = shared.filePath(QLatin1String(targetName));
        SwappingUser other(shared.path(), Victim(), Decoy());
        ASSERT_TRUE(other.Ready());
        // Written again until the other user has caught one of the output's
        // temporaries; whatever it caught, every write must hold.
        for (int attempt = 0; attempt < 20 && !other.HasSwapped(); ++attempt) {
            SCOPED_TRACE(attempt);
            QFile::remove(target);
            QString failure;
            try {
                write(target);
            } catch (const OutputError& error) {
                failure = error.Message();
            } catch (const DatabaseException& error) {
                failure = error.Message();
            }
            EXPECT_EQ(FileBytes(Victim()), QByteArray("precious"));
            if (failure.isEmpty()) {
                EXPECT_FALSE(QFileInfo(target).isSymLink());
                EXPECT_TRUE(isWhole(target));
            } else {
                EXPECT_FALSE(QFileInfo::exists(target)) << failure.toStdString();
            }
        }
        EXPECT_TRUE(other.HasSwapped());
    }
}
