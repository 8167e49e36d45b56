/*
 * Fixed lists from which catalogue text is put together. The large catalogue picks entries by
 * index modulo the list's length, so adding, removing or reordering entries changes the books it
 * generates.
 */
#pragma once

#include <QStringList>

// The words and names generated catalogues are made of: accented and
// non-Latin ones among them, and an author's name in two letter cases.
namespace CatalogueWords {

// These entries are pasted into SQL string literals without escaping, so none may contain an
// apostrophe. They are also padded with spaces and trimmed again, so a trailing space would be
// lost.
inline const QStringList kWords = {
    "river", "shadow",  "empire", "garden", "winter", "glass",    "stone",       "letters", "island",  "night",
    "crown", "ashes",   "harbor", "memory", "forest", "silver",   "storm",       "house",   "journey", "light",
    "über",  "château", "café",   "niño",   "façade", "Ångström", "smörgåsbord", "naïve",   "война",   "мир",
    "книга", "東京",    "物語",   "森",     "سفر",    "αλήθεια",  "οδύσσεια"};

// The large catalogue divides an author's number by 20, this list's length, to choose the last
// name. With 25 last names that makes 500 pairs, the number from which it adds a suffix.
inline const QStringList kFirstNames = {"Anna",       "Jules", "Mary",   "Arthur", "José",  "Zoë",  "Søren",
                                        "Chloé",      "Björn", "Łukasz", "Фёдор",  "Лев",   "春樹", "Naguib",
                                        "Αλέξανδρος", "Ngozi", "Mateo",  "Ingrid", "Tomás", "Aiko"};

inline const QStringList kLastNames = {
    "Austen",   "Verne",       "Shelley", "Doyle", "Saramago", "Kierkegaard",  "Müller",  "García",  "Öberg",
    "Kowalski", "Достоевский", "Толстой", "村上",  "Mahfouz",  "Παπαδόπουλος", "Adichie", "Tolkien", "tolkien",
    "Le Guin",  "Ōe",          "Brontë",  "Dumas", "Lindgren", "Eco",          "Calvino"};

inline const QStringList kLanguages = {"English", "French",   "German", "Spanish",
                                       "Russian", "Japanese", "Greek",  "Arabic"};
inline const QStringList kFormats = {"Audio", "e-book", "hardcover", "paperback"};
inline const QStringList kGenres = {"Adventure", "Fantasy", "History", "Mystery",
                                    "Poetry",    "Romance", "Science", "Thriller"};
inline const QStringList kConditions = {"New", "Excellent", "Good", "Fair", "Poor"};

} // namespace CatalogueWords
