#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;

// Lend...: asks who borrows the book (offering the names already used), the
// day it is lent (today unless changed) and the day it is due back, if any.
// The due day starts `loanDays` after the day lent (none when 0) and moves
// with it until the user chooses one.
class LendDialog : public QDialog
{
    Q_OBJECT

public:
    LendDialog(const QString& bookName, const QStringList& borrowers, const QDate& today, int loanDays,
               QWidget* parent = nullptr);

    QString Borrower() const;
    QDate Lent() const;
    // Invalid when the book is due back on no particular day.
    QDate Due() const;

    QLineEdit* txtBorrower;
    QDateEdit* dtpLent;
    QCheckBox* chkDue;
    QDateEdit* dtpDue;
    QPushButton* btnLend;

private:
    void LentChanged();
    void AllowLendWithBorrower();

    int loanDays_;
    bool dueChosen_ = false;
};
