/*
 * Weighted digit sums check an ISBN-10 modulo 11 and complete an ISBN-13 modulo 10.
 */
#include "exchange/IsbnDigits.h"

#include <algorithm>

namespace IsbnDigits {

bool HasValidIsbn10CheckCharacter(QStringView characters)
{
    if (characters.size() != 10)
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const QChar character = characters.at(i);
        // X counts as 10 in the last place only; elsewhere its digitValue of -1 fails the check.
        const int value = (i == 9 && character.toUpper() == u'X') ? 10 : character.digitValue();
        if (value < 0)
            return false;
        sum += value * (10 - i);
    }
    return sum % 11 == 0;
}

QChar Isbn13CheckDigit(QStringView twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer % 10 turns 10 into 0; 978043902348 sums to 99 and gets 1.
    return QChar(u'0' + (10 - sum % 10) % 10);
}

QString Isbn13FromIsbn10(QStringView isbn10)
{
    QString isbn = QStringLiteral("978") + isbn10.left(9).toString();
    return isbn + Isbn13CheckDigit(isbn);
}

bool AllDigits(QStringView text)
{
    // ASCII digits only, whereas digitValue also accepts those of other scripts.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace IsbnDigits
