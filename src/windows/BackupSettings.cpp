#include "windows/BackupSettings.h"

#include "library/AutomaticBackups.h"
#include "library/Today.h"
#include "platform/ui/ProgramSettings.h"

#include <QDate>
#include <QVariantMap>

namespace {

const QString AutomaticKey = QStringLiteral("Backups/Automatic");
const QString FolderKey = QStringLiteral("Backups/Folder");
// Library path to the day its failure was told.
const QString FailureToldKey = QStringLiteral("Backups/FailureTold");

} // namespace

bool BackupSettings::AutomaticBackupsOn()
{
    return ProgramSettings().value(AutomaticKey, true).toBool();
}

QString BackupSettings::FolderFor(const QString& library)
{
    const QString chosen = ProgramSettings().value(FolderKey).toString();
    return chosen.isEmpty() ? AutomaticBackups::FolderBeside(library) : chosen;
}

bool BackupSettings::FailureToldToday(const QString& library)
{
    return ProgramSettings().value(FailureToldKey).toMap().value(library).toDate() == Today();
}

// Only today's are worth keeping: tomorrow brings a new backup.
void BackupSettings::RememberFailureToldToday(const QString& library)
{
    QVariantMap told;
    ProgramSettings settings;
    const QVariantMap before = settings.value(FailureToldKey).toMap();
    for (auto entry = before.begin(); entry != before.end(); ++entry)
        if (entry.value().toDate() == Today())
            told.insert(entry.key(), entry.value());
    told.insert(library, Today());
    settings.setValue(FailureToldKey, told);
}
