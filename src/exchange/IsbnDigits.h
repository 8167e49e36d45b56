#pragma once

#include <QString>
#include <QStringView>

// The arithmetic of ISBNs, shared by the import of other programs' files and
// by the look-up of a typed or scanned ISBN.
namespace IsbnDigits {

// True when the ten characters (nine digits and a check character that may be
// X) carry the right ISBN-10 check character.
bool HasValidIsbn10CheckCharacter(QStringView characters);
// The check digit that completes twelve digits into an ISBN-13.
QChar Isbn13CheckDigit(QStringView twelveDigits);
// The ISBN-13 of the same book: prefix 978 and a new check digit.
QString Isbn13FromIsbn10(QStringView isbn10);
bool AllDigits(QStringView text);

} // namespace IsbnDigits
