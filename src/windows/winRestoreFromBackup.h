#pragma once

#include "library/AutomaticBackups.h"
#include "library/BackupCheck.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QList>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

// File > Restore From Backup...: the library file's backups, newest first,
// each with its day, size, number of books and SQLite's check of it; for
// the chosen one, what changed in the library since. Restore asks the user
// to confirm and then accepts the dialog with the chosen backup; a damaged
// backup cannot be chosen for it. The restore itself is the main window's.
//
// The dialog opens at once: reading every page of each backup and every
// book of the chosen one and the library take seconds for a large library,
// so they run on Qt's thread pool, each row and the comparison shown as
// they come; a backup still being checked cannot be restored yet.
class winRestoreFromBackup : public QDialog
{
    Q_OBJECT

public:
    // libraryReadable: whether the window could open the library file; when
    // not, what changed since a backup is not looked for.
    winRestoreFromBackup(const QString& libraryFile, const QString& backupsFolder, bool libraryReadable,
                         QWidget* parent);
    // Waits for the check or comparison under way.
    ~winRestoreFromBackup() override;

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
        // Until its check has come.
        std::optional<BackupContent> Content;
        // Until its comparison with the library has come.
        std::optional<QString> Comparison;

        bool IsSound() const { return Content && Content->IsSound(); }
    };

    void CreateControls();
    void Fill();
    void StartChecking();
    void Checked(int row);
    void ShowCheck(int row);
    void CompareWhatIsChosen();
    void Compared();
    void ChoiceChanged();
    void btnRestore_Pressed();
    int ChosenRow() const;
    const Listed* Chosen() const;

    QString libraryFile_;
    QString backupsFolder_;
    bool libraryReadable_;
    QList<Listed> backups_;
    QFutureWatcher<BackupContent> checking_;
    QFutureWatcher<QString> comparing_;
    int comparedRow_ = -1;
};
