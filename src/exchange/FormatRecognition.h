#pragma once

#include <memory>

class BookFormat;
class FileHeader;

// The kind of file a header row belongs to, without asking the user: a
// Goodreads export, a LibraryThing export, a calibre catalogue, or a file
// that names Tomekeep's columns. Nothing when the header is none of these.
std::unique_ptr<BookFormat> RecognizeFormat(const FileHeader& header);
