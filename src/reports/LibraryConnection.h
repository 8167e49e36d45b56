#pragma once

#include "platform/db/Database.h"

#include <QString>

// Connects to the library: a library file that exists, or a server's
// database. A missing file is not created (SQLite would make an empty
// library of it): the answer is then nullptr. A server that wants a password
// asks the user for it, and the one that served is used for the program's
// later connections to that server, from memory only. Throws
// DatabaseException when the library cannot be opened.
DatabasePtr ConnectToExistingLibrary(const QString& library);
