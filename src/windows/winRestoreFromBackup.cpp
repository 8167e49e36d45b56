#include "windows/winRestoreFromBackup.h"

#include "library/BackupComparison.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/BookListTree.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum ListColumn { DayColumn, SizeColumn, BooksColumn, CheckColumn };

QString DayText(const AutomaticBackups::BackupCopy& copy)
{
    const QString day = QLocale().toString(copy.Day, QLocale::ShortFormat);
    return copy.BeforeRestore ? day + QStringLiteral(" (before a restore)") : day;
}

QString BooksText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 book") : QStringLiteral("%1 books").arg(count);
}

QString ComparisonText(const BackupComparison& comparison)
{
    if (comparison.Added == 0 && comparison.Removed == 0 && comparison.Changed == 0)
        return QStringLiteral("The library holds the same books as this backup.");
    return QStringLiteral("Since this backup: %1 added, %2 removed, %3 changed. Restoring it takes the library "
                          "back to how it was then.")
        .arg(BooksText(comparison.Added), BooksText(comparison.Removed), BooksText(comparison.Changed));
}

} // namespace

winRestoreFromBackup::winRestoreFromBackup(const QString& libraryFile, const QString& backupsFolder,
                                           DatabasePtr library, QWidget* parent)
    : QDialog(parent), backupsFolder_(backupsFolder), library_(std::move(library))
{
    setObjectName(QStringLiteral("winRestoreFromBackup"));
    setWindowTitle(QStringLiteral("Restore From Backup"));
    for (const AutomaticBackups::BackupCopy& copy : AutomaticBackups::CopiesOf(libraryFile, backupsFolder))
        backups_.append({copy, CheckBackup(copy.Path)});
    CreateControls();
    Fill();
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
}

void winRestoreFromBackup::Fill()
{
    for (const Listed& backup : backups_)
        lstBackups->addTopLevelItem(
            new QTreeWidgetItem({DayText(backup.Copy), QLocale().formattedDataSize(backup.Content.Size),
                                 backup.Content.IsSound() ? QString::number(backup.Content.BookCount) : QString(),
                                 backup.Content.IsSound() ? QStringLiteral("Sound") : QStringLiteral("Damaged")}));
    if (lstBackups->topLevelItemCount() > 0)
        lstBackups->setCurrentItem(lstBackups->topLevelItem(0));
    ChoiceChanged();
}

const winRestoreFromBackup::Listed* winRestoreFromBackup::Chosen() const
{
    const int row = lstBackups->indexOfTopLevelItem(lstBackups->currentItem());
    return row >= 0 && lstBackups->currentItem()->isSelected() ? &backups_.at(row) : nullptr;
}

QString winRestoreFromBackup::ChosenBackup() const
{
    const Listed* chosen = Chosen();
    return chosen ? chosen->Copy.Path : QString();
}

void winRestoreFromBackup::ChoiceChanged()
{
    const Listed* chosen = Chosen();
    btnRestore->setEnabled(chosen && chosen->Content.IsSound());
    if (backups_.isEmpty()) {
        lblComparison->setText(QStringLiteral("There is no backup of this library in %1 yet.")
                                   .arg(QDir::toNativeSeparators(backupsFolder_)));
    } else if (!chosen) {
        lblComparison->clear();
    } else if (!chosen->Content.IsSound()) {
        lblComparison->setText(QStringLiteral("This backup is damaged and cannot be restored. ")
                               + chosen->Content.Damage);
    } else if (!library_) {
        lblComparison->setText(QStringLiteral("The library cannot be read, so what changed since this backup is "
                                              "not known."));
    } else {
        try {
            lblComparison->setText(ComparisonText(CompareWithBackup(*library_, chosen->Copy.Path)));
        } catch (const DatabaseException& error) {
            lblComparison->setText(QStringLiteral("The backup could not be compared with the library: ")
                                   + error.Message());
        }
    }
}

void winRestoreFromBackup::btnRestore_Pressed()
{
    const Listed* chosen = Chosen();
    if (!chosen || !chosen->Content.IsSound())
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
    if (CurrentServices().ShowMessageDialog(question) == question.ActionCaption)
        accept();
}
