#pragma once

#include "exchange/BookSource.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <memory>
#include <vector>

// The books of a Tomekeep library file (a backup of a server library, a copy
// of a library file, another household's catalogue), read through a
// connection of their own that SQLite holds to reading, so the file is never
// changed. Its table Books is stepped through in key order, one row at a
// time; rows are numbered from 1 in that order. Each value is read as the
// CSV export writes it and its import reads it back, so the books come in
// unchanged: texts exactly, NULL as NULL. The key is no value of the book:
// the library the books go to gives its own, and the book's key in the file
// finds what travels with it (its cover). A file that is not a SQLite database, is
// damaged or holds no Tomekeep Books throws ExchangeError saying so.
class LibraryFileBooks : public BookSource
{
public:
    explicit LibraryFileBooks(const QString& path);
    ~LibraryFileBooks() override;

    double ShareRead() const override;
    Database* SourceLibrary() override { return database_.get(); }

protected:
    bool ReadRecord(CsvRecord& record, qint64& row) override;
    QVariant RecordKey() const override { return key_; }

private:
    void Open();
    bool HasBooks();
    [[noreturn]] void Refuse(const QString& reason) const;

    QString path_;
    DatabasePtr database_;
    RowSetPtr books_;
    std::vector<bool> imported_; // per column: read only when the format uses it
    int keyColumn_ = -1;
    QVariant key_;
    qint64 count_ = 0;
    qint64 read_ = 0;
};
