/*
 * Opens a library by its kind: a server address goes through a loop that asks for a password until
 * one is accepted or the user gives up, and a file is opened only if it exists. Passwords that
 * worked are shared by later calls through one static table.
 */
#include "reports/LibraryConnection.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/open/OpenLibraryDatabase.h"
#include "platform/ui/PasswordDialog.h"

#include <QFileInfo>
#include <QHash>

namespace {

// The passwords the user typed this run, by server address; never written anywhere.
QHash<QString, QString>& TypedPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

DatabasePtr ConnectToServer(const QString& address)
{
    // An address not in the table gives an empty password, so the first attempt is made without
    // one.
    QString password = TypedPasswords().value(address);
    while (true) {
        try {
            DatabasePtr database = OpenLibraryDatabase(address, password);
            // Stored only after the connection opened, so a rejected password is never remembered.
            if (!password.isEmpty())
                TypedPasswords().insert(address, password);
            return database;
        } catch (const DatabaseException& error) {
            if (!WantsPassword(error))
                throw;
            // The first question carries no error text, as nothing was tried yet; after a rejected
            // password the server's message is shown with it.
            const std::optional<QString> typed =
                AskForPassword(address, password.isEmpty() ? QString() : error.Message());
            if (!typed)
                throw DatabaseException(
                    QStringLiteral("The library server asked for a password, and none was given. Tomekeep "
                                   "also takes it from ~/.pgpass or the PGPASSWORD environment "
                                   "variable."),
                    error);
            password = *typed;
        }
    }
}

} // namespace

DatabasePtr ConnectToExistingLibrary(const QString& library)
{
    if (IsServerLibrary(library))
        return ConnectToServer(library);
    // A folder at this path also counts as no library.
    if (!QFileInfo(library).isFile())
        return nullptr;
    return OpenLibraryDatabase(library);
}
