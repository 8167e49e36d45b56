#pragma once

#include "lookup/LookupSettings.h"
#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QColor>

// The test's own server answering as the providers do: Open Library with
// ProviderRecords::OpenLibraryTwoEditions for any ISBNs asked (its first
// edition's cover a small GIF), Google Books with nothing.
void AnswerWithTwoEditions(LocalHttpServer& server);

// Every provider and the covers at the test's server, asked without a
// pause between requests and given up after the time-out.
LookupSettings SettingsAt(const LocalHttpServer& server, int timeoutMilliseconds = 500);

// A cover as a covers' server sends one: 120 × 180 pixels of JPEG.
QByteArray JpegCover(QColor color);
