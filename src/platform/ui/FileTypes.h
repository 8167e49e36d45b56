#pragma once

#include <QString>

// A kind of file the program writes, as its save dialogs offer it.
struct FileType
{
    QString Name;      // e.g. "SQLite"
    QString Extension; // with its dot, e.g. ".sqlite"
};

// Each group holds one type; a save dialog takes the type as its filter.
namespace FileTypeGroup1 {
const FileType& SQLite();
}
namespace FileTypeGroup2 {
const FileType& Excel();
}
namespace FileTypeGroup3 {
const FileType& MyPDF();
}
namespace FileTypeGroup4 {
const FileType& CSV();
}
