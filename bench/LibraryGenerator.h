#pragma once

#include <QString>

// Builds a library file of `bookCount` books with the seed's schema and
// realistic, deterministic content: the same count always gives the same file
// contents, so runs on different days compare.
//
// Titles and series run from 5 to 60 characters; there are about
// bookCount / 10 authors; about half the books belong to a series with a
// number; reviews average about 300 characters, with one in fifty several
// kilobytes long; accented and non-Latin names and words appear throughout;
// optional fields are sometimes NULL.
void GenerateLibrary(const QString& path, int bookCount);
