/*
 * Builds the message texts that carry a value and holds back reports and exports during editing.
 * Both refusing functions go through Refuse, which hands back the editing flag itself, so true
 * tells the caller to stop.
 */
#include "reports/ReportMessages.h"

#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

#include <QDir>

namespace {
bool Refuse(bool editing, const QString& message)
{
    if (editing)
        CurrentServices().MessageBox(message);
    return editing;
}
} // namespace

QString ReportMessages::DatabaseError(const DatabaseException& error)
{
    // Each arg fills the lowest-numbered marker left, so the number has to be given before the
    // message.
    return QStringLiteral("Database Error: %1\n\n%2").arg(error.ErrorNumber()).arg(error.Message());
}

QString ReportMessages::Error(const QString& message)
{
    return QStringLiteral("Error: ") + message;
}

QString ReportMessages::ExportCompleted(const QString& file)
{
    return QStringLiteral("Export completed successfully: ") + QDir::toNativeSeparators(file);
}

bool RefuseReportWhileEditing(bool editing)
{
    return Refuse(editing, ReportMessages::ReportWhileEditing);
}

bool RefuseExportWhileEditing(bool editing)
{
    return Refuse(editing, ReportMessages::ExportWhileEditing);
}
