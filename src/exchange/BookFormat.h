#pragma once

#include "exchange/BookColumns.h"

#include <QString>

class FileRow;

// The kind of a file of books (another program's export, or Tomekeep's own
// CSV): how its columns map onto Books and how one of its rows becomes a
// book. RecognizeFormat picks one by the file's header row.
class BookFormat
{
public:
    virtual ~BookFormat() = default;

    // What the file is, for the user: "Goodreads library export".
    virtual QString Name() const = 0;
    // The columns of Books a column of the file fills, e.g.
    // "BookName, Series, SeriesNumber"; empty when it is not imported.
    virtual QString Target(const QString& column) const = 0;
    // The book one row describes, values as Books holds them; throws
    // RowRefused when the row cannot be one.
    virtual BookValues Book(const FileRow& row) const = 0;
    // The shelf the other program keeps the row's book on ("read",
    // "to-read"); empty where the format has no shelves.
    virtual QString Shelf(const FileRow&) const { return {}; }
};
