#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// Asks for the password of a server library. What is typed is shown as dots
// and never leaves memory: the caller hands it to the connection only.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // `server` names the library as the user gave it (its address holds no
    // password); `refusal` is why the last password did not serve, if any.
    PasswordDialog(const QString& server, const QString& refusal, QWidget* parent = nullptr);

    QLineEdit* PasswordField;
};

// Runs the dialog through the services in force; nothing when the user
// cancelled. The window's prompt for a server's password (SetPasswordPrompt).
std::optional<QString> AskForPassword(const QString& server, const QString& refusal = {});
