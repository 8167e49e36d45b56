#pragma once

#include "library/AutomaticBackups.h"
#include "library/BackupCheck.h"
#include "platform/db/Database.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;

// File > Restore From Backup...: the library file's backups, newest first,
// each with its day, size, number of books and SQLite's check of it; for
// the chosen one, what changed in the library since. Restore asks the user
// to confirm and then accepts the dialog with the chosen backup; a damaged
// backup cannot be chosen for it. The restore itself is the main window's.
class winRestoreFromBackup : public QDialog
{
    Q_OBJECT

public:
    // library: the library file's connection, for the comparison.
    winRestoreFromBackup(const QString& libraryFile, const QString& backupsFolder, DatabasePtr library,
                         QWidget* parent);

    // The backup to restore; empty for none.
    QString ChosenBackup() const;

    QTreeWidget* lstBackups;
    QLabel* lblComparison;
    QPushButton* btnRestore;
    QPushButton* btnCancel;

private:
    struct Listed
    {
        AutomaticBackups::BackupCopy Copy;
        BackupContent Content;
    };

    void CreateControls();
    void Fill();
    void ChoiceChanged();
    void btnRestore_Pressed();
    const Listed* Chosen() const;

    QString backupsFolder_;
    DatabasePtr library_;
    QList<Listed> backups_;
};
