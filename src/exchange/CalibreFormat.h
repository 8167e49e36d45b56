#pragma once

#include "exchange/MappedFormat.h"

class FileHeader;

// A calibre CSV catalogue: authors joined by " & ", the series number as a
// decimal ("3.0"), languages as ISO 639 codes, ratings out of 5 in half
// stars, comments in HTML.
class CalibreFormat : public MappedFormat
{
public:
    CalibreFormat();
    static bool Recognizes(const FileHeader& header);
};
