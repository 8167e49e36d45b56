/*
 * Checks that ReadRegularFile returns at most the given number of bytes, with a flag saying
 * whether they were the whole file, and no value for a path where nothing exists.
 */
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

TEST(RegularFileTest, ReadsUpToTheLimitAndSaysWhetherThatWasAll)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();

    // A limit equal to the size still reads the whole file: the 10 bytes under a limit of 10 give
    // true, under a limit of 4 they give "0123" and false.
    const struct
    {
        qint64 Limit;
        QByteArray Bytes;
        bool Whole;
    } cases[] = {{20, "0123456789", true}, {10, "0123456789", true}, {4, "0123", false}};
    for (const auto& [limit, bytes, whole] : cases) {
        const std::optional<FileStart> start = ReadRegularFile(path, limit);
        ASSERT_TRUE(start.has_value());
        EXPECT_EQ(start->Bytes, bytes);
        EXPECT_EQ(start->Whole, whole);
    }
    EXPECT_FALSE(ReadRegularFile(folder.filePath(QStringLiteral("missing.txt")), 10).has_value());
}
