#pragma once

#include "exchange/MappedFormat.h"

class FileHeader;

// A LibraryThing export, tab-separated or CSV: ISBNs written as
// [0439023483], ratings out of 5 in half stars, loans as patron and dates.
class LibraryThingFormat : public MappedFormat
{
public:
    LibraryThingFormat();
    static bool Recognizes(const FileHeader& header);
};
