#pragma once

#include "library/CoverImage.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

// Where books are looked up and how patiently. The addresses are the real
// services' unless the environment names others (tests, mirrors):
// TOMEKEEP_OPENLIBRARY_URL, TOMEKEEP_OPENLIBRARY_COVERS_URL and
// TOMEKEEP_GOOGLE_BOOKS_URL.
struct LookupSettings
{
    QUrl OpenLibrary{QStringLiteral("https://openlibrary.org")};
    QUrl OpenLibraryCovers{QStringLiteral("https://covers.openlibrary.org")};
    QUrl GoogleBooks{QStringLiteral("https://www.googleapis.com")};
    // Sent with every request: "Tomekeep/1.5.0.0".
    QString UserAgent;
    // A provider that sends nothing for this long is given up.
    int TimeoutMilliseconds = 10'000;
    // The least time between two requests to one provider.
    int RequestIntervalMilliseconds = 1'000;
    // A record is some kilobytes; an answer of many books some hundreds.
    qint64 MaxAnswerBytes = 4 * 1024 * 1024;
    qint64 MaxImageBytes = MaxCoverBytes;
    // Authorities trusted beside the system's for https: a test's own
    // server's certificate. The program trusts the system's alone.
    QList<QSslCertificate> TrustedCertificates;
};

LookupSettings LookupSettingsFromEnvironment(const QString& userAgent);
