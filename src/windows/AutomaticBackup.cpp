/*
 * Decides on the calling thread whether a backup may start, runs the work on a pool thread and
 * returns to this object's thread through a QFutureWatcher. The worker answers with a message that
 * is empty unless the backup failed. Failed, if emitted, comes before Finished.
 */
#include "windows/AutomaticBackup.h"

#include "library/AutomaticBackups.h"
#include "library/Today.h"
#include "platform/db/DatabaseException.h"
#include "windows/BackupSettings.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

AutomaticBackup::AutomaticBackup(QObject* parent) : QObject(parent) {}

bool AutomaticBackup::Start(const LibraryAddress& library)
{
    if (!library.IsFile() || !BackupSettings::AutomaticBackupsOn())
        return false;
    const QString file = library.Absolute().Text();
    if (BackupSettings::FailureToldToday(file))
        return false;
    auto* watcher = new QFutureWatcher<QString>(this);
    // Connected before the future is set, so that even a task that ends at once is heard.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, file] {
        const QString failure = watcher->result();
        watcher->deleteLater();
        if (!failure.isEmpty()) {
            BackupSettings::RememberFailureToldToday(file);
            emit Failed(failure);
        }
        emit Finished();
    });
    // The clock and the settings are read here, on the user-interface thread.
    watcher->setFuture(QtConcurrent::run([file, folder = BackupSettings::FolderFor(file), day = Today()]() -> QString {
        // Uses copied values only, since this object may be destroyed while the worker still runs.
        try {
            if (AutomaticBackups::IsDue(file, folder, day))
                AutomaticBackups::BackUp(file, folder, day);
        } catch (const DatabaseException& error) {
            return error.Message();
        }
        return {};
    }));
    return true;
}
