/*
 * Finds a file's format by asking each known format whether it recognizes the header, and the
 * first that does wins.
 */
#include "exchange/FormatRecognition.h"

#include "exchange/CalibreFormat.h"
#include "exchange/FileRow.h"
#include "exchange/GoodreadsFormat.h"
#include "exchange/LibraryThingFormat.h"
#include "exchange/TomekeepFormat.h"

std::unique_ptr<BookFormat> RecognizeFormat(const FileHeader& header)
{
    // Goodreads before LibraryThing: both have "Title", only Goodreads an
    // "Exclusive Shelf".
    if (GoodreadsFormat::Recognizes(header))
        return std::make_unique<GoodreadsFormat>();
    if (LibraryThingFormat::Recognizes(header))
        return std::make_unique<LibraryThingFormat>();
    if (CalibreFormat::Recognizes(header))
        return std::make_unique<CalibreFormat>();
    // This one is built from the header, because its columns may stand in any order under
    // differing headings.
    if (TomekeepFormat::Recognizes(header))
        return std::make_unique<TomekeepFormat>(header);
    return nullptr;
}
