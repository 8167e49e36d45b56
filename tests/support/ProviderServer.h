#pragma once

#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QColor>

// The test's own server answering as the providers do: Open Library with
// ProviderRecords::OpenLibraryTwoEditions for any ISBNs asked (its first
// edition's cover a small GIF), Google Books with nothing.
void AnswerWithTwoEditions(LocalHttpServer& server);

// A cover as a covers' server sends one: 120 × 180 pixels of JPEG.
QByteArray JpegCover(QColor color);
