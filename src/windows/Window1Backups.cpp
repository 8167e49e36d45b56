// The backups in the main window: the day's automatic backup of a library
// file once the window shows, a quiet notice when it failed, and File >
// Restore From Backup..., which puts a backup in the library's place and
// shows the library anew. A server library is backed up by its server.

#include "windows/Window1.h"

#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "library/LibraryRestore.h"
#include "library/SearchIndexUpkeep.h"
#include "library/Today.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/AutomaticBackup.h"
#include "windows/BackupAction.h"
#include "windows/BackupFailureNotice.h"
#include "windows/BackupSettings.h"
#include "windows/winRestoreFromBackup.h"

#include <QDir>
#include <QMenu>

namespace {

// Answers whether the user asked for the manual backup instead.
bool TellServerBacksItUp()
{
    MessageDialogRequest question;
    question.Title = QStringLiteral("Restore From Backup");
    question.Message = QStringLiteral("This library is on a server, which backs it up itself.");
    question.Explanation =
        QStringLiteral("To restore it, ask the server's administrator to restore it from the server's backups. "
                       "Backup Data saves its books now into a library file of their own, which can be imported "
                       "into the server library later.");
    question.ActionCaption = QStringLiteral("Backup Data");
    return CurrentServices().ShowMessageDialog(question) == question.ActionCaption;
}

} // namespace

void Window1::CreateBackupNotice()
{
    BackupBar = new BackupFailureNotice(this);
    BackupBar->hide();
    DailyBackup = new AutomaticBackup(this);
    connect(DailyBackup, &AutomaticBackup::Failed, BackupBar, &BackupFailureNotice::ShowFailure);
}

void Window1::CreateRestoreItem(QMenu& menu)
{
    menu.addAction(QStringLiteral("Res&tore From Backup..."), this, &Window1::RestoreFromBackup_Chosen)
        ->setObjectName(QStringLiteral("FileRestoreFromBackup"));
}

void Window1::StartAutomaticBackup()
{
    DailyBackup->Start(library_);
}

void Window1::RestoreFromBackup_Chosen()
{
    if (library_.IsServer()) {
        if (TellServerBacksItUp())
            BackupData(library_);
        return;
    }
    if (IsEditing()) {
        CurrentServices().MessageBox(
            QStringLiteral("A backup can not be restored while editing or creating a book. Press Done or Undo first."));
        return;
    }
    const QString file = library_.Absolute().Text();
    QString backup;
    {
        winRestoreFromBackup dialog(file, BackupSettings::FolderFor(file), BooksConnection->Connection != nullptr,
                                    this);
        if (!CurrentServices().ShowDialog(dialog))
            return;
        backup = dialog.ChosenBackup();
    }
    RestoreFrom(backup);
}

// The file is replaced only while no connection of this window is open in
// it: each would go on in the file no longer named. The library is then
// shown anew, whether the restore was done or, the library unchanged, not.
void Window1::RestoreFrom(const QString& backup)
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow())
            delete child;
    searchIndexUpkeep_.reset();
    SearchBooks->CloseSearchConnection();
    if (BooksConnection->Connection)
        BooksConnection->Connection->Close();
    const QString file = library_.Absolute().Text();
    QString told;
    try {
        const QString kept = RestoreLibraryFromBackup(file, backup, BackupSettings::FolderFor(file), Today());
        told = QStringLiteral("The library is restored from the backup %1. The library as it was is kept in %2.")
                   .arg(QDir::toNativeSeparators(backup), QDir::toNativeSeparators(kept));
    } catch (const DatabaseException& error) {
        told = error.Message() + QStringLiteral(" The library is as it was.");
    }
    ShowInNewWindow(library_);
    CurrentServices().MessageBox(told);
}
