#pragma once

#include "exchange/BookFormat.h"

#include <vector>

class FileHeader;

// Tomekeep's own CSV export, and any CSV or tab-separated file whose header
// names Tomekeep's columns, their form labels or the spreadsheet export's
// headings. A column headed with its very name in Books is read exactly as
// the CSV export writes it: text untrimmed, "" an empty text and nothing at
// all NULL, so that an exported library comes back unchanged. Under other
// headings text is trimmed, empty is NULL, and a format is named as the
// form's choices name it.
class TomekeepFormat : public BookFormat
{
public:
    explicit TomekeepFormat(const FileHeader& header);
    static bool Recognizes(const FileHeader& header);

    QString Name() const override;
    QString Target(const QString& column) const override;
    BookValues Book(const FileRow& row) const override;

private:
    struct Source
    {
        int FileColumn;
        int BookColumn;
        QString Heading;
        bool Exact; // headed with the column's own name
    };
    QVariant Value(const Source& source, const FileRow& row) const;

    std::vector<Source> sources_;
    bool allExact_ = true;
};
