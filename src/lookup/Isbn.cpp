/*
 * Brings an ISBN to its bare 13 digits, trying the ISBN-10 form first and the ISBN-13 form after
 * it, with the check digit verified in both.
 */
#include "lookup/Isbn.h"

#include "exchange/IsbnDigits.h"

namespace {

QString WithoutSeparators(QString text)
{
    text = text.trimmed();
    text.remove(u'-');
    text.remove(u' ');
    return text;
}

bool IsValidIsbn13(QStringView digits)
{
    return digits.size() == 13 && IsbnDigits::AllDigits(digits)
           && (digits.startsWith(u"978") || digits.startsWith(u"979"))
           && IsbnDigits::Isbn13CheckDigit(digits.left(12)) == digits.at(12);
}

} // namespace

std::optional<QString> Isbn13Of(const QString& typed)
{
    const QString isbn = WithoutSeparators(typed);
    if (isbn.size() == 10 && IsbnDigits::AllDigits(isbn.left(9)) && IsbnDigits::HasValidIsbn10CheckCharacter(isbn))
        return IsbnDigits::Isbn13FromIsbn10(isbn);
    // 13 digits with an add-on of 2 or 5 make 15 or 18; the check digit covers the first 13 alone.
    const bool addOn = (isbn.size() == 15 || isbn.size() == 18) && IsbnDigits::AllDigits(isbn.mid(13));
    if ((isbn.size() == 13 || addOn) && IsValidIsbn13(QStringView(isbn).left(13)))
        return isbn.left(13);
    return std::nullopt;
}
