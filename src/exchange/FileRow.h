#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct CsvRecord;

// A file's header row: finds a column by its name, without regard to case
// or the blanks around it.
class FileHeader
{
public:
    explicit FileHeader(const QStringList& names);

    const QStringList& Names() const { return names_; }
    int IndexOf(const QString& name) const { return indexes_.value(Key(name), -1); }
    bool Has(const QString& name) const { return IndexOf(name) >= 0; }
    static QString Key(const QString& name) { return name.trimmed().toLower(); }

private:
    QStringList names_;
    QHash<QString, int> indexes_;
};

// One row of the file, read by the header's column names. A column the row
// leaves out, or the header does not have, reads as an empty text.
class FileRow
{
public:
    FileRow(const FileHeader& header, const CsvRecord& record) : header_(header), record_(record) {}

    QString Text(const QString& column) const;
    QString TextAt(int index) const;
    // True when the value was written in quotes ("" is an empty text).
    bool QuotedAt(int index) const;

private:
    const FileHeader& header_;
    const CsvRecord& record_;
};
