/*
 * Defines the file types as function-local statics: each is built on the first call, and later
 * calls return the same object, so callers may keep the reference, though not use it after static
 * objects are destroyed at exit.
 */
#include "platform/ui/FileTypes.h"

namespace FileTypeGroup1 {
const FileType& SQLite()
{
    static const FileType type{QStringLiteral("SQLite"), QStringLiteral(".sqlite")};
    return type;
}
} // namespace FileTypeGroup1

namespace FileTypeGroup2 {
const FileType& Excel()
{
    static const FileType type{QStringLiteral("Excel"), QStringLiteral(".xlsx")};
    return type;
}
} // namespace FileTypeGroup2

namespace FileTypeGroup3 {
const FileType& MyPDF()
{
    static const FileType type{QStringLiteral("PDF"), QStringLiteral(".pdf")};
    return type;
}
} // namespace FileTypeGroup3

namespace FileTypeGroup4 {
const FileType& CSV()
{
    static const FileType type{QStringLiteral("CSV"), QStringLiteral(".csv")};
    return type;
}
} // namespace FileTypeGroup4
