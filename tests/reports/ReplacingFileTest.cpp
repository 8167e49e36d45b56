/*
 * Checks that ReplacingFile lets a caller write to TemporaryPath() and puts that content in the
 * target's place only on Commit(). Destroying the object without a commit leaves the target as it
 * was. Both tests also list the folder afterwards, to see that no temporary file remains.
 */
#include "reports/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace
{
// ASSERT_TRUE needs a function returning void, and its failure leaves only this helper, not the
// calling test. The QFile flushes and closes as it goes out of scope.
void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that can't be opened reads as empty, so compare with content that isn't.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

TEST(ReplacingFileTest, CommitPutsTheNewContentInPlaceWithTheTargetsPermissions)
{
    QTemporaryDir folder;
    const QString fresh = folder.filePath(QStringLiteral("fresh.pdf"));
    const QString older = folder.filePath(QStringLiteral("older.pdf"));
    Write(older, "old");
    const auto olderPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    QFile::setPermissions(older, olderPermissions);

    for (const QString& target : { fresh, older })
    {
        ReplacingFile file(target);
        Write(file.TemporaryPath(), "new");
        file.Commit();
    }

    EXPECT_EQ(Read(fresh), QByteArray("new"));
    EXPECT_EQ(Read(older), QByteArray("new"));
    // The temporary file is private; a new export should be readable like any new file.
    EXPECT_TRUE(QFile::permissions(fresh).testFlag(QFile::ReadOther));
    // Owner, group and others; Qt adds the user's own flags as well.
    EXPECT_EQ(QFile::permissions(older) & QFile::Permissions(0x7077), olderPermissions);
    // Hidden files are listed too, so a leftover temporary file would make the count 3.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ReplacingFileTest, WithoutCommitTheTargetStaysAndTheTemporaryFileGoes)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("Tomekeep.xlsx"));
    Write(target, "old");
    {
        ReplacingFile file(target);
        Write(file.TemporaryPath(), "half written");
        EXPECT_EQ(QFileInfo(file.TemporaryPath()).absolutePath(), QFileInfo(target).absolutePath());
    }
    EXPECT_EQ(Read(target), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("Tomekeep.xlsx") });
}
