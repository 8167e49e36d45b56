#include "reports/ReportMessages.h"

#include "platform/db/DatabaseException.h"
#include "support/RecordingServices.h"

#include <gmock/gmock.h>

TEST(ReportMessagesTest, RefusesOnlyWhileEditingWithItsOwnText)
{
    const struct
    {
        bool (*Refuse)(bool);
        QString Message;
    } cases[] = {
        {RefuseReportWhileEditing, QStringLiteral("A report can not be done while editing or creating a reading")},
        {RefuseExportWhileEditing, QStringLiteral("An export can not be done while editing or creating a reading")},
    };
    for (const auto& [refuse, message] : cases) {
        RecordingServices services;
        ScopedServices scope(services);
        EXPECT_FALSE(refuse(false));
        EXPECT_TRUE(services.Calls().isEmpty());
        EXPECT_TRUE(refuse(true));
        EXPECT_EQ(services.Calls(), QStringList{QStringLiteral("MessageBox: ") + message});
    }
}

TEST(ReportMessagesTest, DatabaseErrorShowsNumberBlankLineAndMessage)
{
    EXPECT_EQ(ReportMessages::DatabaseError(DatabaseException(QStringLiteral("disk I/O error"), 10)),
              QStringLiteral("Database Error: 10\n\ndisk I/O error"));
}
