#pragma once

#include <QString>
#include <vector>

// Internal to platform/db/postgres: SQL as the contract speaks it ("?" for
// each value, several statements separated by ";") made into what the
// server takes: one statement at a time, values as $1, $2, ... Text inside
// string literals, quoted identifiers, dollar-quoted strings and comments is
// left alone, so a "?" or ";" there is just a character. A statement may
// also number its values itself ($1 ... $n, as given); one statement using
// both forms is refused (DatabaseException).
namespace PlaceholderText {

struct Statement
{
    QString text;       // with $n for every value
    int valueCount = 0; // how many values it takes
};

// The statements of sql in order; statements that hold only blanks and
// comments are left out.
std::vector<Statement> Split(const QString& sql);

} // namespace PlaceholderText
