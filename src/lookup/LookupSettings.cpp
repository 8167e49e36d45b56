/*
 * Builds the look-up's settings from their defaults, the caller's user agent and the addresses the
 * environment overrides.
 */
#include "lookup/LookupSettings.h"

#include <QProcessEnvironment>

namespace {

void OverrideFromEnvironment(QUrl& address, const QString& variable)
{
    // A variable that is unset, empty or only blanks comes out empty here and leaves the default
    // address in place.
    const QString value = QProcessEnvironment::systemEnvironment().value(variable).trimmed();
    if (!value.isEmpty())
        address = QUrl(value);
}

} // namespace

LookupSettings LookupSettingsFromEnvironment(const QString& userAgent)
{
    LookupSettings settings;
    settings.UserAgent = userAgent;
    OverrideFromEnvironment(settings.OpenLibrary, QStringLiteral("TOMEKEEP_OPENLIBRARY_URL"));
    OverrideFromEnvironment(settings.OpenLibraryCovers, QStringLiteral("TOMEKEEP_OPENLIBRARY_COVERS_URL"));
    OverrideFromEnvironment(settings.GoogleBooks, QStringLiteral("TOMEKEEP_GOOGLE_BOOKS_URL"));
    return settings;
}
