#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A notice inside the main window, over the foot of its list, that says the
// day's automatic backup failed and why; it waits for the user without
// stopping the window, and Dismiss hides it.
class BackupFailureNotice : public QFrame
{
    Q_OBJECT

public:
    explicit BackupFailureNotice(QWidget* parent);

    void ShowFailure(const QString& message);

    QLabel* lblBackupFailed;
    QPushButton* btnDismiss;
};
