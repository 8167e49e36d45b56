/*
 * Sets up a local server with canned provider answers, and builds look-up settings that send each
 * provider's requests to that same server.
 */
#include "support/ProviderServer.h"

#include "support/ProviderRecords.h"
#include "support/TestPictures.h"

void AnswerWithTwoEditions(LocalHttpServer& server)
{
    LocalHttpServer::Answer editions;
    // The record's cover links must lead back to this server: its large cover then resolves to the
    // /b/id/8739161-L.jpg path set below.
    editions.Body = ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, server.Address().toString());
    server.Set("/api/books", editions);
    LocalHttpServer::Answer nothing;
    nothing.Body = ProviderRecords::GoogleBooksNothing;
    server.Set("/books/v1/volumes", nothing);
    LocalHttpServer::Answer cover;
    cover.Body = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
    cover.ContentType = "image/gif";
    server.Set("/b/id/8739161-L.jpg", cover);
}

LookupSettings SettingsAt(const LocalHttpServer& server, int timeoutMilliseconds)
{
    LookupSettings settings;
    // One address can serve all three because the answers are told apart by path.
    settings.OpenLibrary = settings.OpenLibraryCovers = settings.GoogleBooks = server.Address();
    settings.UserAgent = QStringLiteral("Tomekeep/1.5.0.0");
    settings.TimeoutMilliseconds = timeoutMilliseconds;
    settings.RequestIntervalMilliseconds = 0;
    return settings;
}

QByteArray JpegCover(QColor color)
{
    return PictureBytes(QSize(120, 180), color, "JPEG");
}
