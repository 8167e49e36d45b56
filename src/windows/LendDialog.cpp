/*
 * Asks for the borrower, the day lent and an optional due day, and hands them out through
 * Borrower, Lent and Due. The due day follows the day lent until the user changes it, which
 * dueChosen_ records. The Lend button is usable only while there is a borrower's name.
 */
#include "windows/LendDialog.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QDateEdit* DateField(const QString& name, const QDate& date, QWidget* parent)
{
    auto* field = new QDateEdit(date, parent);
    field->setObjectName(name);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return field;
}

} // namespace

LendDialog::LendDialog(const QString& bookName, const QStringList& borrowers, const QDate& today, int loanDays,
                       QWidget* parent)
    : QDialog(parent), loanDays_(loanDays)
{
    setWindowTitle(QStringLiteral("Lend"));
    txtBorrower = new QLineEdit(this);
    txtBorrower->setObjectName(QStringLiteral("txtBorrower"));
    auto* completer = new QCompleter(borrowers, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in a name and ignores case, so typing "ann" also offers "Joanna".
    completer->setFilterMode(Qt::MatchContains);
    txtBorrower->setCompleter(completer);
    dtpLent = DateField(QStringLiteral("dtpLent"), today, this);
    chkDue = new QCheckBox(QStringLiteral("Due &back on"), this);
    chkDue->setObjectName(QStringLiteral("chkDue"));
    chkDue->setChecked(loanDays > 0);
    // A negative number of days counts as 0, so the field never starts before the day lent, even
    // while the box is unticked.
    dtpDue = DateField(QStringLiteral("dtpDue"), today.addDays(qMax(loanDays, 0)), this);
    dtpDue->setMinimumDate(today);
    dtpDue->setEnabled(chkDue->isChecked());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    btnLend = buttons->addButton(QStringLiteral("Lend"), QDialogButtonBox::AcceptRole);
    btnLend->setObjectName(QStringLiteral("btnLend"));

    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel(QStringLiteral("Lend \u201C%1\u201D to:").arg(bookName), this));
    layout->addRow(QStringLiteral("&Borrower:"), txtBorrower);
    layout->addRow(QStringLiteral("&Lent on:"), dtpLent);
    layout->addRow(chkDue, dtpDue);
    layout->addRow(buttons);

    connect(chkDue, &QCheckBox::toggled, dtpDue, &QWidget::setEnabled);
    connect(dtpLent, &QDateEdit::dateChanged, this, &LendDialog::LentChanged);
    // Connected only after the fields have their starting values, so that filling them in is not
    // taken for the user's choice.
    connect(dtpDue, &QDateEdit::dateChanged, this, [this] { dueChosen_ = true; });
    connect(txtBorrower, &QLineEdit::textChanged, this, &LendDialog::AllowLendWithBorrower);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textChanged has not fired yet, so the button's first state has to be set by hand.
    AllowLendWithBorrower();
}

QString LendDialog::Borrower() const
{
    // Trims the ends and reduces inner runs of white space to one space: "  Ann   Lee " becomes
    // "Ann Lee".
    return txtBorrower->text().simplified();
}

QDate LendDialog::Lent() const
{
    return dtpLent->date();
}

QDate LendDialog::Due() const
{
    return chkDue->isChecked() ? dtpDue->date() : QDate();
}

// A book is due back no earlier than it was lent.
void LendDialog::LentChanged()
{
    // Both calls below can change the due day. Unblocked, that would set dueChosen_ and the due
    // day would stop following the day lent.
    const QSignalBlocker moving(dtpDue);
    // Comes before setDate, since the old minimum could hold back an earlier due day. It also
    // lifts a chosen day that is now too early: due on the 10th and lent on the 12th makes it due
    // on the 12th.
    dtpDue->setMinimumDate(Lent());
    if (!dueChosen_)
        dtpDue->setDate(Lent().addDays(qMax(loanDays_, 0)));
}

void LendDialog::AllowLendWithBorrower()
{
    // Tests the simplified name, so spaces alone do not enable the button.
    btnLend->setEnabled(!Borrower().isEmpty());
}
