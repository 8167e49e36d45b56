/*
 * Keeps the recent libraries as one string list in the program's settings. No copy is held in
 * memory: each call reads the settings afresh, and Remember writes the whole list back.
 */
#include "windows/RecentLibraries.h"

#include "platform/db/open/OpenLibraryDatabase.h"
#include "platform/ui/ProgramSettings.h"

#include <QFileInfo>

namespace {

const QString RecentKey = QStringLiteral("Libraries/Recent");

// A server's address names no file: it is always worth trying again.
bool StillThere(const QString& library)
{
    return IsServerLibrary(library) || QFileInfo(library).isFile();
}

} // namespace

namespace RecentLibraries {

QStringList List()
{
    return ProgramSettings().value(RecentKey).toStringList();
}

void Remember(const QString& library)
{
    QStringList recent = List();
    recent.removeAll(library);
    recent.prepend(library);
    ProgramSettings().setValue(RecentKey, recent.mid(0, MaximumCount));
}

QString LastOpened(const QString& fallback)
{
    // For an empty list this gives an empty string, which leads to the fallback.
    const QString last = List().value(0);
    return !last.isEmpty() && StillThere(last) ? last : fallback;
}

} // namespace RecentLibraries
