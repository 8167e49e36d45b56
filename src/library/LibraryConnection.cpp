/*
 * Opens a library, trying a server again with typed passwords until one serves, the user gives
 * none or a different error comes up. Two function-local statics last for the whole run: the
 * installed prompt and the passwords that served, by address. SetPasswordPrompt has to come before
 * the first connection that may need to ask.
 */
#include "library/LibraryConnection.h"

#include "library/OpenLibrary.h"
#include "platform/db/DatabaseException.h"

#include <QHash>

namespace {

PasswordPrompt& InstalledPrompt()
{
    static PasswordPrompt prompt;
    return prompt;
}

// The passwords the user typed this run, by server address; never written anywhere.
QHash<QString, QString>& TypedPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

std::optional<QString> AskForPassword(const LibraryAddress& server, const QString& refusal)
{
    const PasswordPrompt& prompt = InstalledPrompt();
    if (!prompt)
        return std::nullopt;
    return prompt(server.Shown(), refusal);
}

DatabasePtr ConnectToServer(const LibraryAddress& server)
{
    // Empty for a server with no remembered password, so the first attempt is made without one.
    QString password = TypedPasswords().value(server.Text());
    while (true) {
        try {
            DatabasePtr database = OpenLibraryDatabase(server, password);
            // Remembered only once the connection stands, so a mistyped password is never reused.
            if (!password.isEmpty())
                TypedPasswords().insert(server.Text(), password);
            return database;
        } catch (const DatabaseException& error) {
            if (!WantsPassword(error))
                throw;
            // The server's message is shown only when a password was tried. A remembered one that
            // no longer serves is therefore asked for again with the reason.
            const std::optional<QString> typed =
                AskForPassword(server, password.isEmpty() ? QString() : error.Message());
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

void SetPasswordPrompt(PasswordPrompt prompt)
{
    InstalledPrompt() = std::move(prompt);
}

DatabasePtr ConnectToExistingLibrary(const LibraryAddress& library)
{
    if (library.IsServer())
        return ConnectToServer(library);
    if (!library.MayBeThere())
        return nullptr;
    return OpenLibraryDatabase(library);
}
