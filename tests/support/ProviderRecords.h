/*
 * Holds canned JSON answers for look-up tests as constants, one filled and one empty for each
 * provider. Cover links in the filled ones start with the placeholder COVERS, because a test
 * server's address is known only at run time. A test passes such a record through WithCovers
 * before serving it; the empty answers hold no placeholder and can be served as they are.
 */
#pragma once

#include <QByteArray>
#include <QString>

// Answers in the shape the providers document: Open Library's Books API
// with jscmd=data, Google Books' volume search.
namespace ProviderRecords {

// Two editions asked for in one request, the second without authors,
// publisher, pages or cover.
inline const QByteArray OpenLibraryTwoEditions = R"json({
  "ISBN:9780140328721": {
    "url": "https://openlibrary.org/books/OL7353617M/Fantastic_Mr._Fox",
    "key": "/books/OL7353617M",
    "title": "Fantastic Mr. Fox",
    "subtitle": "A Puffin Book",
    "authors": [
      {"url": "https://openlibrary.org/authors/OL34184A/Roald_Dahl", "name": "Roald Dahl"},
      {"url": "https://openlibrary.org/authors/OL2A/Quentin_Blake", "name": "Quentin Blake"}
    ],
    "number_of_pages": 96,
    "pagination": "96 p. :",
    "identifiers": {"isbn_10": ["0140328726"], "isbn_13": ["9780140328721"], "openlibrary": ["OL7353617M"]},
    "publishers": [{"name": "Puffin"}, {"name": "Penguin Books"}],
    "publish_date": "October 1, 1988",
    "cover": {
      "small": "COVERS/b/id/8739161-S.jpg",
      "medium": "COVERS/b/id/8739161-M.jpg",
      "large": "COVERS/b/id/8739161-L.jpg"
    }
  },
  "ISBN:9780306406157": {
    "url": "https://openlibrary.org/books/OL1M/Untitled",
    "key": "/books/OL1M",
    "title": "An Edition Without Authors",
    "publish_date": "1968"
  }
})json";

// No edition found is an object without keys, not an error or an array.
inline const QByteArray OpenLibraryNothing = "{}";

// The first item carries a different ISBN from the second, so code that takes the first item
// without comparing industryIdentifiers ends up with the wrong book. A look-up for 9780553804577
// has to reach the second item, and there the second identifier.
inline const QByteArray GoogleBooksVolume = R"json({
  "kind": "books#volumes",
  "totalItems": 2,
  "items": [
    {
      "kind": "books#volume",
      "id": "other",
      "volumeInfo": {
        "title": "A Volume Of Another ISBN",
        "industryIdentifiers": [{"type": "ISBN_13", "identifier": "9780140328721"}]
      }
    },
    {
      "kind": "books#volume",
      "id": "zyTCAlFPjgYC",
      "volumeInfo": {
        "title": "The Google Story",
        "subtitle": "Inside the Hottest Business, Media, and Technology Success of Our Time",
        "authors": ["David A. Vise", "Mark Malseed"],
        "publisher": "Random House Publishing Group",
        "publishedDate": "2005-11-15",
        "industryIdentifiers": [
          {"type": "ISBN_10", "identifier": "055380457X"},
          {"type": "ISBN_13", "identifier": "9780553804577"}
        ],
        "pageCount": 207,
        "printType": "BOOK",
        "categories": ["Browsers (Computer programs)"],
        "imageLinks": {
          "smallThumbnail": "COVERS/gb/zyTCAlFPjgYC-small.jpg",
          "thumbnail": "COVERS/gb/zyTCAlFPjgYC.jpg"
        },
        "language": "en"
      }
    }
  ]
})json";

// There is no "items" key here at all, so a reader must cope with a missing array as well as an
// empty one.
inline const QByteArray GoogleBooksNothing = R"json({"kind": "books#volumes", "totalItems": 0})json";

// The record with COVERS replaced by the address of a covers' server.
inline QByteArray WithCovers(QByteArray record, const QString& covers)
{
    // The record is taken by value, so the shared constant keeps its placeholders. Each occurrence
    // is replaced: with address A, "COVERS/b/id/8739161-L.jpg" becomes "A/b/id/8739161-L.jpg", so
    // A should not end in a slash.
    return record.replace("COVERS", covers.toUtf8());
}

} // namespace ProviderRecords
