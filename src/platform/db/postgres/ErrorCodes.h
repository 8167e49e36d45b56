#pragma once

// Internal to platform/db/postgres: DatabaseException::ErrorNumber speaks
// SQLite's result codes on every database; these are the server's failures
// in those terms.
namespace ErrorCodes {
constexpr int Error = 1;       // SQLITE_ERROR: any other failure
constexpr int CantOpen = 14;   // SQLITE_CANTOPEN: no connection could be made
constexpr int Constraint = 19; // SQLITE_CONSTRAINT: a constraint was broken (SQLSTATE class 23)
constexpr int Auth = 23;       // SQLITE_AUTH: the server wants a password it was not given, or refused it
constexpr int Range = 25;      // SQLITE_RANGE: the wrong number of values, or no such parameter
} // namespace ErrorCodes
