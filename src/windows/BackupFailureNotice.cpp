/*
 * Lays out a wrapping message beside a dismiss button, and puts each new failure into the same
 * label.
 */
#include "windows/BackupFailureNotice.h"

#include "windows/NoticeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

BackupFailureNotice::BackupFailureNotice(QWidget* parent)
    : QFrame(parent), lblBackupFailed(new QLabel(this)), btnDismiss(new QPushButton(QStringLiteral("Dismiss"), this))
{
    setObjectName(QStringLiteral("BackupBar"));
    lblBackupFailed->setObjectName(QStringLiteral("lblBackupFailed"));
    lblBackupFailed->setWordWrap(true);
    btnDismiss->setObjectName(QStringLiteral("btnDismiss"));
    StyleAsNotice(*this);
    auto* layout = new QHBoxLayout(this);
    // The stretch of 1 gives the message the spare width, while the button keeps its own.
    layout->addWidget(lblBackupFailed, 1);
    layout->addWidget(btnDismiss);
    // Dismissing only hides the notice, so a later ShowFailure can fill and show it again.
    connect(btnDismiss, &QPushButton::clicked, this, &QWidget::hide);
}

// The whole reason is long (what, where, why): the notice shows its start
// and the rest on hovering.
void BackupFailureNotice::ShowFailure(const QString& message)
{
    lblBackupFailed->setText(QStringLiteral("Today's automatic backup failed; the older backups are kept. ") + message);
    lblBackupFailed->setToolTip(message);
    show();
    // Siblings stacked above the notice would otherwise cover it.
    raise();
}
