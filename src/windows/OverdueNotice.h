#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A notice inside the main window, over the foot of its list, that says how
// many loans are overdue and offers the loans view; it waits for the user
// without stopping the window, and Dismiss hides it.
class OverdueNotice : public QFrame
{
    Q_OBJECT

public:
    explicit OverdueNotice(QWidget* parent);

    // Shows the count, or hides the notice when there is none.
    void ShowCount(int overdue);

    QLabel* lblOverdue;
    QPushButton* btnShowLoans;
    QPushButton* btnDismiss;
};
