#pragma once

#include <QString>

// Where the library lives. Every part of the program that opens, exports or
// backs up the library asks here, so they all agree on one file.

// The user's Documents folder.
QString DocumentsFolder();
// Points DocumentsFolder() elsewhere (tests); an empty path restores the
// user's own.
void SetDocumentsFolder(const QString& folder);

// "Tomekeep" in the Documents folder: holds the live library.
QString DataFolder();
// "Tomekeep.sqlite" in the data folder: the live library.
QString DataFile();
// "Tomekeep.sqlite" in the resources folder: the library a new user starts
// with. Only ever copied, never opened.
QString SeedFile();
