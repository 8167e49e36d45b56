/*
 * Offers the library's backup copies and accepts only one that passed its check; it replaces no
 * file itself, and ChosenBackup gives the path of the choice. Two background jobs feed it: one
 * checks all copies in turn, the other compares the chosen copy with the library. Their results
 * are stored in backups_, whose index is also the row in the list, so rows must keep the order
 * they were added in. ChoiceChanged works out the button and the text from that stored state and
 * starts a comparison where one is lacking.
 */
#include "windows/winRestoreFromBackup.h"

#include "library/BackupComparison.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/BookListTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

enum ListColumn { DayColumn, SizeColumn, BooksColumn, CheckColumn };

// The addition tells a copy kept ahead of a restore from the other copies, which could carry the
// same day.
QString DayText(const AutomaticBackups::BackupCopy& copy)
{
    const QString day = QLocale().toString(copy.Day, QLocale::ShortFormat);
    return copy.BeforeRestore ? day + QStringLiteral(" (before a restore)") : day;
}

QString BooksText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 book") : QStringLiteral("%1 books").arg(count);
}

// Added 2, removed 1 and changed 0 give \"Since this backup: 2 books added, 1 book removed, 0
// books changed.\" The counts run from the backup to the library, so restoring would undo them.
QString ComparisonText(const BackupComparison& comparison)
{
    if (comparison.Added == 0 && comparison.Removed == 0 && comparison.Changed == 0)
        return QStringLiteral("The library holds the same books as this backup.");
    return QStringLiteral("Since this backup: %1 added, %2 removed, %3 changed. Restoring it takes the library "
                          "back to how it was then.")
        .arg(BooksText(comparison.Added), BooksText(comparison.Removed), BooksText(comparison.Changed));
}

} // namespace

// The copies are listed once, each starting with neither check nor comparison. CreateControls
// connects the watchers and Fill makes the rows before StartChecking, because a result needs both
// a slot to arrive in and a row to be shown in.
winRestoreFromBackup::winRestoreFromBackup(const QString& libraryFile, const QString& backupsFolder,
                                           bool libraryReadable, QWidget* parent)
    : QDialog(parent), libraryFile_(libraryFile), backupsFolder_(backupsFolder), libraryReadable_(libraryReadable)
{
    setObjectName(QStringLiteral("winRestoreFromBackup"));
    setWindowTitle(QStringLiteral("Restore From Backup"));
    for (const AutomaticBackups::BackupCopy& copy : AutomaticBackups::CopiesOf(libraryFile, backupsFolder))
        backups_.append({copy, {}, {}});
    CreateControls();
    Fill();
    StartChecking();
}

// Cancelling stops the checks only between two copies, and a running comparison cannot be
// cancelled, so closing waits for the work in hand. After that no job of this dialog is still
// reading the library or a backup.
winRestoreFromBackup::~winRestoreFromBackup()
{
    checking_.cancel();
    checking_.waitForFinished();
    comparing_.waitForFinished();
}

void winRestoreFromBackup::CreateControls()
{
    lstBackups = MakeBookListTree(
        this, QStringLiteral("lstBackups"),
        {QStringLiteral("Date"), QStringLiteral("Size"), QStringLiteral("Books"), QStringLiteral("Check")}, DayColumn);
    lblComparison = new QLabel(this);
    lblComparison->setObjectName(QStringLiteral("lblComparison"));
    lblComparison->setWordWrap(true);
    btnRestore = new QPushButton(QStringLiteral("Restore"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnRestore);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBackups);
    layout->addWidget(lblComparison);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(lstBackups, &QTreeWidget::itemSelectionChanged, this, &winRestoreFromBackup::ChoiceChanged);
    connect(btnRestore, &QPushButton::clicked, this, &winRestoreFromBackup::btnRestore_Pressed);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The watchers belong to the dialog's thread and deliver their signals there, so both slots
    // may touch the widgets and backups_ without a lock.
    connect(&checking_, &QFutureWatcherBase::resultReadyAt, this, &winRestoreFromBackup::Checked);
    connect(&comparing_, &QFutureWatcherBase::finished, this, &winRestoreFromBackup::Compared);
}

void winRestoreFromBackup::Fill()
{
    for (int row = 0; row < backups_.size(); ++row) {
        lstBackups->addTopLevelItem(
            new QTreeWidgetItem({DayText(backups_.at(row).Copy), QString(), QString(), QStringLiteral("Checking…")}));
        ShowCheck(row);
    }
    if (lstBackups->topLevelItemCount() > 0)
        lstBackups->setCurrentItem(lstBackups->topLevelItem(0));
    // Needed for the empty list, where no selection changes: it disables Restore and shows that
    // there is no backup yet.
    ChoiceChanged();
}

// One after the other, newest first, so the copy chosen at first comes first.
void winRestoreFromBackup::StartChecking()
{
    // The job gets its own copy of the paths, so it never touches backups_, which the dialog's
    // thread changes meanwhile.
    QStringList paths;
    for (const Listed& backup : backups_)
        paths << backup.Copy.Path;
    checking_.setFuture(QtConcurrent::run([paths](QPromise<BackupContent>& promise) {
        for (const QString& path : paths) {
            if (promise.isCanceled())
                return;
            // One result is added for each path, in order, so the result's index is the row that
            // Checked receives. Skipping a path would shift every later result to the wrong row.
            promise.addResult(CheckBackup(path));
        }
    }));
}

void winRestoreFromBackup::Checked(int row)
{
    backups_[row].Content = checking_.resultAt(row);
    ShowCheck(row);
    // The text and the button depend on the chosen copy alone. If that one has just been checked,
    // this enables Restore for a sound copy and starts its comparison.
    if (row == ChosenRow())
        ChoiceChanged();
}

// Before its check, the size is the file's as listed.
void winRestoreFromBackup::ShowCheck(int row)
{
    const Listed& backup = backups_.at(row);
    QTreeWidgetItem* item = lstBackups->topLevelItem(row);
    item->setText(SizeColumn, QLocale().formattedDataSize(backup.Content ? backup.Content->Size
                                                                         : QFileInfo(backup.Copy.Path).size()));
    // Until the check is done the row keeps the \"Checking…\" that Fill gave it. A damaged copy
    // later gets no book count.
    if (!backup.Content)
        return;
    item->setText(BooksColumn, backup.IsSound() ? QString::number(backup.Content->BookCount) : QString());
    item->setText(CheckColumn, backup.IsSound() ? QStringLiteral("Sound") : QStringLiteral("Damaged"));
}

// One comparison at a time: the user choosing another copy meanwhile has
// it compared once this one is done.
void winRestoreFromBackup::CompareWhatIsChosen()
{
    const int row = ChosenRow();
    // Nothing to do without a choice, for a copy that is not sound or for one compared already.
    // While another comparison runs the request is not queued; Compared calls ChoiceChanged, which
    // asks again.
    if (row < 0 || comparing_.isRunning() || !backups_.at(row).IsSound() || backups_.at(row).Comparison)
        return;
    // Remembered because the user may have chosen another row by the time the result arrives.
    comparedRow_ = row;
    comparing_.setFuture(QtConcurrent::run([library = libraryFile_, backup = backups_.at(row).Copy.Path] {
        try {
            // The job returns finished text, for a failure as well. A failed comparison is
            // therefore stored like a good one and not tried again each time the row is chosen.
            return ComparisonText(CompareWithBackup(library, backup));
        } catch (const DatabaseException& error) {
            return QStringLiteral("The backup could not be compared with the library: ") + error.Message();
        }
    }));
}

// Say row 0 is being compared when the user chooses row 2. The result is stored for row 0, then
// ChoiceChanged finds row 2 without a comparison and starts that one.
void winRestoreFromBackup::Compared()
{
    backups_[comparedRow_].Comparison = comparing_.result();
    ChoiceChanged();
}

// The current item can be unselected and still be current, so it counts only while selected. An
// empty list has no current item and gives -1 before the item is looked at.
int winRestoreFromBackup::ChosenRow() const
{
    const int row = lstBackups->indexOfTopLevelItem(lstBackups->currentItem());
    return row >= 0 && lstBackups->currentItem()->isSelected() ? row : -1;
}

// Points into backups_, so it is for use at once and not for keeping. Null when no row is chosen.
const winRestoreFromBackup::Listed* winRestoreFromBackup::Chosen() const
{
    const int row = ChosenRow();
    return row >= 0 ? &backups_.at(row) : nullptr;
}

QString winRestoreFromBackup::ChosenBackup() const
{
    const Listed* chosen = Chosen();
    return chosen ? chosen->Copy.Path : QString();
}

// The order of the cases matters: Content is known to exist before its soundness and damage are
// read, and a comparison is started only for a sound copy and a readable library. Restore needs
// soundness alone, so it works during a comparison and also when the library cannot be read.
void winRestoreFromBackup::ChoiceChanged()
{
    const Listed* chosen = Chosen();
    btnRestore->setEnabled(chosen && chosen->IsSound());
    if (backups_.isEmpty()) {
        lblComparison->setText(QStringLiteral("There is no backup of this library in %1 yet.")
                                   .arg(QDir::toNativeSeparators(backupsFolder_)));
    } else if (!chosen) {
        lblComparison->clear();
    } else if (!chosen->Content) {
        lblComparison->setText(QStringLiteral("Checking this backup…"));
    } else if (!chosen->IsSound()) {
        lblComparison->setText(QStringLiteral("This backup is damaged and cannot be restored. ")
                               + chosen->Content->Damage);
    } else if (!libraryReadable_) {
        lblComparison->setText(QStringLiteral("The library cannot be read, so what changed since this backup is "
                                              "not known."));
    } else if (!chosen->Comparison) {
        // Set before the comparison is asked for, and also true while the job is still busy with
        // another row and this one has to wait.
        lblComparison->setText(QStringLiteral("Comparing this backup with the library…"));
        CompareWhatIsChosen();
    } else {
        lblComparison->setText(*chosen->Comparison);
    }
}

void winRestoreFromBackup::btnRestore_Pressed()
{
    const Listed* chosen = Chosen();
    if (!chosen || !chosen->IsSound())
        return;
    MessageDialogRequest question;
    question.Title = QStringLiteral("Restore From Backup");
    question.Message =
        QStringLiteral("Do you want to restore the library from the backup of %1?").arg(DayText(chosen->Copy));
    question.Explanation = QStringLiteral("The library as it is now is kept beside the backups first, in %1, so "
                                          "it can be restored in turn.")
                               .arg(QDir::toNativeSeparators(backupsFolder_));
    question.IconKind = MessageDialogRequest::Caution;
    question.ActionCaption = QStringLiteral("Restore");
    question.CancelIsDefault = true;
    // Only the Restore caption closes the dialog as accepted; any other answer returns to the list
    // with the choice unchanged.
    if (CurrentServices().ShowMessageDialog(question) == question.ActionCaption)
        accept();
}
