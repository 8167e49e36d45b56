#pragma once

#include "exchange/MappedFormat.h"

class FileHeader;

// A Goodreads library export: ISBNs written as ="0439023483", the series in
// the title as "Title (Series Name, #3)", a rating of 0 meaning none, reviews
// with <br/> for line ends, and every book on a shelf, the books only wished
// for among them.
class GoodreadsFormat : public MappedFormat
{
public:
    GoodreadsFormat();
    static bool Recognizes(const FileHeader& header);

    // Each book is on one exclusive shelf: "read", "currently-reading",
    // "to-read" or one the user made.
    QString Shelf(const FileRow& row) const override;
    QString Target(const QString& column) const override;
};
