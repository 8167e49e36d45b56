/*
 * Turns one text into one QVariant at a time, an invalid QVariant standing for NULL, and keeps no
 * state between calls. Conversions that insist on a form end in Refuse, whose RowRefused leaves
 * the function at once. Format, Language and ReviewText fall back on Text and keep the wording,
 * while SeriesNumber drops what does not fit.
 */
#include "exchange/ValueConversion.h"

#include "exchange/IsbnDigits.h"
#include "exchange/RowRefused.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ValueConversion {

namespace {

// Being [[noreturn]] lets Date end in a call to it without a return value.
[[noreturn]] void Refuse(const QString& what, const QString& text, const QString& expected)
{
    throw RowRefused(QStringLiteral("%1 \"%2\" is not %3.").arg(what, text, expected));
}

QString WithoutIsbnWrapping(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QStringLiteral("=\"")) && text.endsWith(u'"'))
        text = text.mid(2, text.size() - 3);
    // Tested after the quotes have gone, so ="[0439023483]" loses both wrappers and ends as
    // 0439023483.
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    text.remove(u'-');
    text.remove(u' ');
    return text;
}

} // namespace

QVariant Text(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

QVariant WholeNumber(const QString& text, const QString& what)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    // toLongLong also fails on a number beyond 64 bits, so such a text is refused rather than
    // stored wrongly.
    const qint64 number = trimmed.toLongLong(&ok);
    if (!ok)
        Refuse(what, trimmed, QStringLiteral("a whole number"));
    return number;
}

QVariant Isbn(const QString& text, const QString& what)
{
    const QString isbn = WithoutIsbnWrapping(text);
    if (isbn.isEmpty())
        return {};
    // Only nine characters must be digits, since the tenth may be X. A text of ten digits is
    // always held to the ISBN-10 check and is refused when it fails, not stored as a plain number.
    if (isbn.size() == 10 && IsbnDigits::AllDigits(isbn.left(9))) {
        if (!IsbnDigits::HasValidIsbn10CheckCharacter(isbn))
            Refuse(what, text.trimmed(), QStringLiteral("an ISBN (its check digit does not match)"));
        return IsbnDigits::Isbn13FromIsbn10(isbn).toLongLong();
    }
    // Eighteen digits always fit a qint64, whose largest value has nineteen, so the conversion
    // below cannot overflow.
    if (!IsbnDigits::AllDigits(isbn) || isbn.size() > 18)
        Refuse(what, text.trimmed(), QStringLiteral("an ISBN"));
    return isbn.toLongLong();
}

QVariant Rating(const QString& text, double outOf, const QString& what)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    bool ok = false;
    const double rating = trimmed.toDouble(&ok);
    if (!ok || rating < 0 || rating > outOf)
        Refuse(what, trimmed, QStringLiteral("a rating from 0 to %1").arg(outOf));
    if (rating == 0)
        return {};
    // 7 out of 10 gives 7 * 5 / 10 + 0.5 = 4.0, so 4 stars. 0.2 out of 5 gives 0.7, floored to 0,
    // which the clamp lifts to 1.
    const qint64 stars = static_cast<qint64>(std::floor(rating * 5 / outOf + 0.5));
    return std::clamp<qint64>(stars, 1, 5);
}

QVariant Date(const QString& text, const QString& what)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd")}) {
        const QDate date = QDate::fromString(trimmed.left(10), form);
        // A longer text must parse whole, with a time after one blank; checking the date alone
        // would let any tail through. 2026/12/13 08:30:00 is stored as 2026-12-13 08:30:00.
        if (date.isValid()
            && (trimmed.size() == 10 || QDateTime::fromString(trimmed, form + QStringLiteral(" HH:mm:ss")).isValid()))
            return date.toString(Qt::ISODate) + trimmed.mid(10);
    }
    Refuse(what, trimmed, QStringLiteral("a date (write it as 2026-12-13)"));
}

QVariant SeriesNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // 3.0 passes as 3. The bound lies below 2^53, up to which a double holds each whole number
    // exactly, and keeps the cast within range.
    if (!ok || number != std::floor(number) || std::abs(number) > 1e15)
        return {};
    return static_cast<qint64>(number);
}

QVariant Format(const QString& text)
{
    const QString lower = text.trimmed().toLower();
    struct Medium
    {
        const char* Word;
        const char* Name;
    };
    // Checked in order: "audio cd" is audio, "paperback" is not hardcover.
    static const Medium media[] = {
        {"audio", "Audio"},        {"mp3", "Audio"},           {"kindle", "e-book"},       {"ebook", "e-book"},
        {"e-book", "e-book"},      {"nook", "e-book"},         {"digital", "e-book"},      {"hardcover", "hardcover"},
        {"hardback", "hardcover"}, {"paperback", "paperback"}, {"softcover", "paperback"}, {"mass market", "paperback"},
    };
    for (const Medium& medium : media) {
        if (lower.contains(QLatin1String(medium.Word)))
            return QString::fromLatin1(medium.Name);
    }
    return Text(text);
}

QVariant Language(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 2 || trimmed.size() == 3) {
        const QLocale::Language language = QLocale::codeToLanguage(trimmed.toLower());
        // AnyLanguage is the answer for an unknown code, so a short text that is no code is kept
        // as written.
        if (language != QLocale::AnyLanguage)
            return QLocale::languageToString(language);
    }
    return Text(trimmed);
}

QVariant ReviewText(const QString& html)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>|</p>|</div>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    // Line breaks are replaced before the general pattern would remove them as tags. Tags go
    // before entities are decoded, so &lt;b&gt; keeps its brackets as text. &amp; comes last, so
    // that &amp;lt; ends as &lt; and is not decoded twice.
    text.replace(lineBreak, QStringLiteral("\n"));
    text.remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Text(text);
}

} // namespace ValueConversion
