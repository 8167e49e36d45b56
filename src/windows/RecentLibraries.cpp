/*
 * Keeps the addresses of recently used libraries in the program settings as a list of texts,
 * newest first.
 */
#include "windows/RecentLibraries.h"

#include "platform/ui/ProgramSettings.h"

#include <QStringList>

namespace {

const QString RecentKey = QStringLiteral("Libraries/Recent");

QStringList Kept()
{
    return ProgramSettings().value(RecentKey).toStringList();
}

} // namespace

namespace RecentLibraries {

QList<LibraryAddress> List()
{
    QList<LibraryAddress> libraries;
    for (const QString& kept : Kept())
        libraries << LibraryAddress::Parse(kept);
    return libraries;
}

void Remember(const LibraryAddress& library)
{
    QStringList recent = Kept();
    // Removing the address first moves a known library to the front instead of listing it twice.
    recent.removeAll(library.Text());
    recent.prepend(library.Text());
    // Cuts from the end, so the library unused for longest drops out.
    ProgramSettings().setValue(RecentKey, recent.mid(0, MaximumCount));
}

LibraryAddress LastOpened(const LibraryAddress& fallback)
{
    // With nothing kept, value(0) yields an empty string instead of failing as an index would.
    const LibraryAddress last = LibraryAddress::Parse(Kept().value(0));
    return !last.IsEmpty() && last.MayBeThere() ? last : fallback;
}

} // namespace RecentLibraries
