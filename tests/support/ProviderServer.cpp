#include "support/ProviderServer.h"

#include "support/ProviderRecords.h"
#include "support/TestPictures.h"

void AnswerWithTwoEditions(LocalHttpServer& server)
{
    LocalHttpServer::Answer editions;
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

QByteArray JpegCover(QColor color)
{
    return PictureBytes(QSize(120, 180), color, "JPEG");
}
