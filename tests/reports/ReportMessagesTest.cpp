/*
 * Checks the texts a user gets when a report or export is refused or a database fails. The
 * refusals are called against recording services, so a message box becomes an entry in a list that
 * can be compared. The database message is compared as a plain string.
 */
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
        // Not refusing must also be silent, so this is checked before the call that does show a
        // message.
        EXPECT_TRUE(services.Calls().isEmpty());
        EXPECT_TRUE(refuse(true));
        EXPECT_EQ(services.Calls(), QStringList{QStringLiteral("MessageBox: ") + message});
    }
}

// The number is the one these messages have always shown for the kind (SQLite's
// result code), whichever database failed.
TEST(ReportMessagesTest, DatabaseErrorShowsTheKindsNumberBlankLineAndMessage)
{
    using DatabaseError::Kind;
    const struct
    {
        Kind ErrorKind;
        int Number;
    } cases[] = {{Kind::Program, 0},     {Kind::Other, 1},          {Kind::Busy, 5},         {Kind::NoConnection, 14},
                 {Kind::Constraint, 19}, {Kind::NeedsPassword, 23}, {Kind::BadParameter, 25}};
    // The "10" given to each exception is none of the expected numbers, so a message showing it in
    // place of the kind's number would fail.
    for (const auto& [kind, number] : cases)
        EXPECT_EQ(ReportMessages::DatabaseError(DatabaseException(QStringLiteral("disk I/O error"), kind, "10")),
                  QStringLiteral("Database Error: %1\n\ndisk I/O error").arg(number));
}
