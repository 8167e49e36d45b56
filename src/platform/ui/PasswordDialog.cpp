/*
 * Stacks a prompt, an optional refusal, the password field and the buttons in one column;
 * AskForPassword builds a fresh dialog for each question, so nothing typed earlier is filled in
 * again.
 */
#include "platform/ui/PasswordDialog.h"

#include "platform/ui/Services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const QString& server, const QString& refusal, QWidget* parent)
    : QDialog(parent), PasswordField(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Server Password"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("The library server asks for your password.\n%1").arg(server), this);
    // Left to itself, a QLabel guesses the format, and a server text that looks like HTML would be
    // rendered instead of shown as written.
    prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(prompt);
    if (!refusal.isEmpty()) {
        auto* reason = new QLabel(refusal, this);
        reason->setTextFormat(Qt::PlainText);
        reason->setWordWrap(true);
        layout->addWidget(reason);
    }
    PasswordField->setEchoMode(QLineEdit::Password);
    layout->addWidget(PasswordField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::optional<QString> AskForPassword(const QString& server, const QString& refusal)
{
    PasswordDialog dialog(server, refusal, QApplication::activeWindow());
    if (!CurrentServices().ShowDialog(dialog))
        return std::nullopt;
    // Accepting an empty field gives an empty string, which callers can tell from the nullopt of a
    // cancel.
    return dialog.PasswordField->text();
}
