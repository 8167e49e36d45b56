#pragma once

#include <QString>

// Internal to platform/db/postgres: what Tomekeep does with a server's
// address (a postgresql:// or postgres:// URI, or libpq's key=value form).
// The password never comes from the address: libpq finds it in ~/.pgpass or
// PGPASSWORD, and Tomekeep neither shows nor keeps it.
namespace PostgreSQLAddress {

// True for the addresses of a PostgreSQL server: a postgresql:// or
// postgres:// URI in any letter case, or libpq's key=value form (beginning
// with one of libpq's keywords, such as "host=").
bool IsServerAddress(const QString& pathOrAddress);

// The address as libpq reads it: its scheme in lower case.
QString ForLibpq(const QString& address);

// Throws DatabaseException when libpq cannot read the address or the address
// holds a password; the message never repeats the password.
void CheckHasNoPassword(const QString& address);

// The key=value address of a server's database from its parts, each value
// quoted so that no part can add a setting of its own. An empty part (a port
// of 0) is left to libpq's defaults.
QString FromParts(const QString& host, int port, const QString& databaseName, const QString& userName);

// text with every piece of the address that could be a password replaced by
// "****", for messages that may quote the address (libpq's parse errors do).
QString Redacted(const QString& text, const QString& address);

} // namespace PostgreSQLAddress
