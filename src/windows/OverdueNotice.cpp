/*
 * A bar with a message and two buttons whose visibility follows the count given to ShowCount. Only
 * Dismiss is connected in this class; the Show Loans button is a public member for others to
 * connect.
 */
#include "windows/OverdueNotice.h"

#include "windows/NoticeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

OverdueNotice::OverdueNotice(QWidget* parent)
    : QFrame(parent), lblOverdue(new QLabel(this)), btnShowLoans(new QPushButton(QStringLiteral("Show Loans"), this)),
      btnDismiss(new QPushButton(QStringLiteral("Dismiss"), this))
{
    setObjectName(QStringLiteral("OverdueBar"));
    lblOverdue->setObjectName(QStringLiteral("lblOverdue"));
    lblOverdue->setWordWrap(true);
    btnShowLoans->setObjectName(QStringLiteral("btnShowLoans"));
    btnDismiss->setObjectName(QStringLiteral("btnDismiss"));
    StyleAsNotice(*this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lblOverdue, 1);
    layout->addWidget(btnShowLoans);
    layout->addWidget(btnDismiss);
    connect(btnDismiss, &QPushButton::clicked, this, &QWidget::hide);
}

void OverdueNotice::ShowCount(int overdue)
{
    lblOverdue->setText(overdue == 1 ? QStringLiteral("1 loan is overdue.")
                                     : QStringLiteral("%1 loans are overdue.").arg(overdue));
    // A dismissal lasts only until the next call: any count above zero shows the bar again.
    setVisible(overdue > 0);
}
