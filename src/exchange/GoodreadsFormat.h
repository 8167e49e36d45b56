#pragma once

#include "exchange/MappedFormat.h"

class FileHeader;

// A Goodreads library export: ISBNs written as ="0439023483", the series in
// the title as "Title (Series Name, #3)", a rating of 0 meaning none, reviews
// with <br/> for line ends.
class GoodreadsFormat : public MappedFormat
{
public:
    GoodreadsFormat();
    static bool Recognizes(const FileHeader& header);
};
