#include "platform/files/ScratchFile.h"
#include "platform/files/OutputError.h"
#include "support/OutputFaults.h"

#include <QFileInfo>
#include <gmock/gmock.h>

TEST(ScratchFileTest, HoldsWhatWasWrittenUnderNoName)
{
    ScratchFile file;
    ASSERT_EQ(file.write("the first part"), 14);
    file.FinishWriting();

    char content[32] = {};
    EXPECT_EQ(std::fread(content, 1, sizeof content, file.ReadStream()), 14u);
    EXPECT_STREQ(content, "the first part");
    // Its folder entry is gone from the start: nothing for a killed program to leave.
    EXPECT_THAT(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(file.handle())).symLinkTarget().toStdString(),
                ::testing::EndsWith("(deleted)"));
}

// The file system refuses a write, then takes the next ones: the refused
// one must not be forgotten.
TEST(ScratchFileTest, AFailedWriteIsNotHiddenByLaterOnes)
{
    ScratchFile file;
    {
        const FileSizeLimit full(1024);
        file.write(QByteArray(64 * 1024, 'x'));
    }
    file.write("written after the disk had room again");

    EXPECT_THROW(file.FinishWriting(), OutputError);
}
