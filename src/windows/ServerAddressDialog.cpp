/*
 * Asks for a server library's address and turns the typed text into a LibraryAddress. The dialog
 * only collects the text; AskForServerAddress checks it after Open has closed the dialog, so a
 * wrong entry brings a message and the user has to start again. Callers need to test only for an
 * empty address, whatever the reason no server was chosen.
 */
#include "windows/ServerAddressDialog.h"

#include "library/LibraryAddress.h"
#include "platform/ui/Services.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ServerAddressDialog::ServerAddressDialog(QWidget* parent) : QDialog(parent), AddressField(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Open Server Library"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("The library's address on its PostgreSQL server:"), this);
    prompt->setBuddy(AddressField);
    layout->addWidget(prompt);
    AddressField->setPlaceholderText(QStringLiteral("postgresql://user@host:port/database"));
    AddressField->setMinimumWidth(360);
    layout->addWidget(AddressField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

LibraryAddress AskForServerAddress()
{
    ServerAddressDialog dialog(QApplication::activeWindow());
    if (!CurrentServices().ShowDialog(dialog))
        return {};
    const QString typed = dialog.AddressField->text().trimmed();
    const LibraryAddress address = LibraryAddress::Parse(typed);
    // An address that parses as empty goes back silently, like a cancel; one that is not empty but
    // names no server gets the message below.
    if (address.IsEmpty() || address.IsServer())
        return address;
    CurrentServices().MessageBox(
        QStringLiteral("%1 is no server's address: it begins postgresql:// (File > Open Library... opens a "
                       "library file).")
            .arg(typed));
    return {};
}
