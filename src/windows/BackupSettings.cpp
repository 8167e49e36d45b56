#include "windows/BackupSettings.h"

#include "library/AutomaticBackups.h"
#include "library/Today.h"
#include "platform/ui/ProgramSettings.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

namespace {

const QString AutomaticKey = QStringLiteral("Backups/Automatic");
const QString FolderKey = QStringLiteral("Backups/Folder");
// Library path to the day its failure was told.
const QString FailureToldKey = QStringLiteral("Backups/FailureTold");

// One chosen folder serves every library, so each library has a folder of
// its own in it, named after the library and where it is: two libraries of
// one file name would otherwise share their copies, the second never backed
// up (a copy of the day being there) and either one's copy offered to
// restore the other.
QString FolderOfItsOwn(const QString& chosen, const QString& library)
{
    const QFileInfo file(library);
    const QByteArray where =
        QCryptographicHash::hash(QFile::encodeName(file.absoluteFilePath()), QCryptographicHash::Sha1).toHex();
    return QDir(chosen).filePath(file.completeBaseName() + u' ' + QString::fromLatin1(where.left(8)));
}

} // namespace

bool BackupSettings::AutomaticBackupsOn()
{
    return ProgramSettings().value(AutomaticKey, true).toBool();
}

QString BackupSettings::FolderFor(const QString& library)
{
    const QString chosen = ProgramSettings().value(FolderKey).toString();
    return chosen.isEmpty() ? AutomaticBackups::FolderBeside(library) : FolderOfItsOwn(chosen, library);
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
