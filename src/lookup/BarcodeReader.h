#pragma once

#include <QImage>
#include <QString>

// What a picture's barcode says of a book.
struct BarcodeReading
{
    // NotIsbn: an EAN-13 barcode of something else than a book (its
    // number in Text).
    enum Kind { Isbn, NoBarcode, NotIsbn };
    Kind Result = NoBarcode;
    // The ISBN-13, or the number of a barcode that is no ISBN.
    QString Text;
};

// Reads the EAN-13 barcode of a book in a photograph or a scan: upright or
// turned, as sharp as a phone's camera makes it. Safe on any thread.
BarcodeReading ReadIsbnBarcode(const QImage& picture);
