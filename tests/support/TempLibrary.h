#pragma once

#include "library/LibraryAddress.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// A library file of its own for one test: a temporary folder holding
// "Tomekeep.sqlite" built from resources/seed.sql (the Books table and its
// sample books). The folder and everything in it go away with the object.
//
// Every helper opens an independent sqlite3 handle of its own (never the
// program's SQLiteDatabase), so a test can check what really landed in the
// file. Helpers throw std::runtime_error when SQLite refuses.
class TempLibrary
{
public:
    // withSampleBooks false empties Books after building it from the seed.
    explicit TempLibrary(bool withSampleBooks = true);
    ~TempLibrary();
    TempLibrary(const TempLibrary&) = delete;
    TempLibrary& operator=(const TempLibrary&) = delete;

    // The library file (absolute path) and the temporary folder that holds it.
    QString Path() const;
    QString Folder() const;
    // The library file as the program's windows and actions take it.
    LibraryAddress Address() const { return LibraryAddress::OfFile(Path()); }

    // Inserts one book with the given column values (names as in Books,
    // values bound; an invalid QVariant stores NULL) and returns its BookID.
    qint64 AddBook(const QVariantMap& columnValues);
    void RemoveAllBooks();
    int BookCount() const;
    // Adds count generated books in one transaction (titles "Book 1"...,
    // authors "Author 1".. "Author 10", SeriesNumber 1..count), for tests
    // that need many rows; returns the key of the first.
    qint64 AddGeneratedBooks(int count);

    // The first column of the first row of a query, values bound to its "?"
    // in order; an invalid QVariant when there is no row or the value is NULL.
    // Storage classes map as in the database contract: INTEGER qlonglong,
    // REAL double, TEXT QString, BLOB QByteArray.
    QVariant QueryValue(const QString& sql, const QVariantList& values = {}) const;
    // Runs statements without result (several separated by ";" are fine).
    void Execute(const QString& sql) const;

    // The scripts of the starting library, for tests that build other files
    // from them: the table Books, and the sample books.
    static QString BooksTableSqlPath();
    static QString SeedSqlPath();

private:
    QTemporaryDir folder_;
    QString path_;
};
