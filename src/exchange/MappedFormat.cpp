/*
 * Passes each known column's text to its rule, all filling one BookValues, so a later rule can
 * read or replace what an earlier one stored.
 */
#include "exchange/MappedFormat.h"

#include "exchange/FileRow.h"

MappedFormat::MappedFormat(QString name, std::vector<Rule> rules) : name_(std::move(name)), rules_(std::move(rules)) {}

QString MappedFormat::Target(const QString& column) const
{
    for (const Rule& rule : rules_) {
        if (FileHeader::Key(rule.Column) == FileHeader::Key(column))
            return rule.Targets;
    }
    return {};
}

BookValues MappedFormat::Book(const FileRow& row) const
{
    BookValues book;
    // An exception from a rule leaves no partly filled book behind.
    for (const Rule& rule : rules_)
        rule.Fill(row.Text(rule.Column), book);
    return book;
}
