#pragma once

#include <QString>
#include <QStringList>

class Database;

// How a library's table Books stands beside Tomekeep's own: the one
// comparison behind a library's check and a server's set-up.
struct BooksTableDifference
{
    // Tomekeep's columns the table lacks, in Tomekeep's spelling.
    QStringList Missing;
    // The table's columns that are neither Tomekeep's nor its key, in lower case.
    QStringList Extra;
    // The table's key column in lower case, empty when it has none.
    QString Key;
    // True when the table has no column named as Tomekeep's key.
    bool LacksKeyColumn = false;

    // What keeps the table from being Tomekeep's own (the 21 columns and the
    // key BookID, nothing besides), empty when nothing does.
    QString Description() const;
};

// Compares the library's table Books with Tomekeep's. Throws
// DatabaseException when the table cannot be read.
BooksTableDifference CompareWithTomekeepsBooks(Database& library);
