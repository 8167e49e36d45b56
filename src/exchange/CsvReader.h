#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class QIODevice;

// One record of a CSV or tab-separated file. Quoted tells a value written
// as "" (an empty text) from one left out (nothing).
struct CsvRecord
{
    std::vector<QString> Values;
    std::vector<bool> Quoted;
};

// Reads RFC 4180 records from a device as it goes, a block at a time, so a
// file of any length takes the same memory: values in double quotes may hold
// the delimiter, line ends and doubled quotes. A UTF-8 byte order mark is
// skipped; lines may end in CRLF, LF or CR; blank lines are skipped. The
// delimiter is a comma, or a tab when the first line holds more tabs than
// commas. Text must be UTF-8; anything else is refused rather than guessed.
// Every fault throws ExchangeError naming the row (records are counted from
// 1, the header being row 1, as a spreadsheet program numbers them).
class CsvReader
{
public:
    explicit CsvReader(QIODevice& device);

    char Delimiter() const { return delimiter_; }
    // The next record; false after the last one.
    bool ReadRecord(CsvRecord& record);
    // The row number of the record read last.
    qint64 RowNumber() const { return rowNumber_; }
    // How far into the file reading has got, in bytes.
    qint64 BytesRead() const;

private:
    bool FillBuffer();
    void CheckStart();
    void EndValue(CsvRecord& record, bool quoted);
    QString DecodedValue() const;
    [[noreturn]] void Fail(const QString& reason) const;

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    qint64 consumed_ = 0; // bytes of the file before buffer_
    char delimiter_ = ',';
    qint64 rowNumber_ = 0;
    qint64 lineNumber_ = 1;
    std::string value_;
};
