/*
 * Looks up a row's values by column name: the header turns the name into an index, and the row
 * reads its record there.
 */
#include "exchange/FileRow.h"

#include "exchange/CsvReader.h"

FileHeader::FileHeader(const QStringList& names) : names_(names)
{
    for (int index = 0; index < names.size(); ++index) {
        // The first of two equally named columns is the one read.
        if (!indexes_.contains(Key(names.at(index))))
            indexes_.insert(Key(names.at(index)), index);
    }
}

QString FileRow::Text(const QString& column) const
{
    return TextAt(header_.IndexOf(column));
}

QString FileRow::TextAt(int index) const
{
    // A name the header lacks gives -1; a row shorter than its header gives an index past the end.
    if (index < 0 || index >= static_cast<int>(record_.Values.size()))
        return {};
    return record_.Values[static_cast<std::size_t>(index)];
}

bool FileRow::QuotedAt(int index) const
{
    return index >= 0 && index < static_cast<int>(record_.Quoted.size())
           && record_.Quoted[static_cast<std::size_t>(index)];
}
