#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Authors as a library holds them: each name first name first, "Brandon
// Sanderson", as Goodreads, calibre's authors and people typing into the form
// write it, so that one library holds one convention and a book is found under
// the name the reader knows; several authors joined with " & ", as calibre
// joins them.
namespace AuthorNames {

// "Sanderson, Brandon" is "Brandon Sanderson"; "King, Martin Luther, Jr." is
// "Martin Luther King, Jr."; a name without a comma is kept as written.
QString FirstNameFirst(const QString& name);
// The names, each trimmed and first name first, joined with " & "; empty ones
// are left out, and none at all is NULL.
QVariant Joined(const QStringList& names);

} // namespace AuthorNames
