#pragma once

#include "lookup/FoundBookStore.h"
#include "lookup/LookupSettings.h"

#include <optional>

class Database;
class QMenu;
class QWidget;

// The "Add By ISBN..." command: refused while look-ups are turned off (the
// user is told where to turn them on), otherwise the dialog of that name on
// the library.
struct AddedByIsbn
{
    // Books were stored, for the window to show them.
    bool Added = false;
    // The book the user chose to edit in the form before it is stored.
    std::optional<FoundBookStore::BookWithCover> ToEdit;
};
AddedByIsbn AddBooksByIsbn(Database& library, QWidget* parent);

// "Look Up Books Online", checked while look-ups are allowed: the user's
// setting that turns every request to the providers off.
void AddLookupSettingItem(QMenu& menu);
bool LookupsAllowed();
// While look-ups are turned off, tells the user where to turn them on and
// answers true.
bool LookupsRefused();

// The providers' addresses (the environment may name others) and the
// User-Agent that names Tomekeep and its version.
LookupSettings ProgramLookupSettings();
