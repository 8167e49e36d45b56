#pragma once

#include "library/LibraryAddress.h"
#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <optional>

// Asks the user for a server's password: `server` names the library as the
// user gave it, `refusal` is why the last password did not serve (empty the
// first time). Nothing when the user gave none.
using PasswordPrompt = std::function<std::optional<QString>(const QString& server, const QString& refusal)>;

// Whoever owns a window installs the prompt that asks through the services
// seam; without one (a command, run where nobody can answer) no password is
// asked and a server that wants one refuses the connection.
void SetPasswordPrompt(PasswordPrompt prompt);

// Connects to the library: a library file that exists, or a server's
// database. A missing file is not created (SQLite would make an empty
// library of it): the answer is then nullptr. A server that wants a password
// asks the user for it through the prompt, and the one that served is used
// for the program's later connections to that server, from memory only.
// Throws DatabaseException when the library cannot be opened.
DatabasePtr ConnectToExistingLibrary(const LibraryAddress& library);
