/*
 * Turns a provider's record into the values stored in Books, with languages under the form's own
 * names and a blank publisher or language as null.
 */
#include "lookup/FoundBook.h"

#include "exchange/AuthorNames.h"
#include "exchange/BookChoices.h"

#include <QHash>
#include <QLocale>

namespace {

// Where Qt names a language otherwise than the form's list, or knows it not.
const QHash<QString, QString> FormNameOfQtName{{"Bangla", "Bengali"}, {"Slovenian", "Slovene"}};
const QHash<QString, QString> FormNameOfCode{{"lah", "Lahnda"}};

QVariant TextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString TitleWithSubtitle(const QString& title, const QString& subtitle)
{
    const QString main = title.trimmed();
    const QString sub = subtitle.trimmed();
    // A subtitle without a title is dropped too, so the result never starts with ": ".
    if (sub.isEmpty() || main.isEmpty())
        return main;
    return main + QStringLiteral(": ") + sub;
}

QString FormLanguageOfCode(const QString& code)
{
    const QString lowered = code.trimmed().toLower();
    if (FormNameOfCode.contains(lowered))
        return FormNameOfCode.value(lowered);
    // Only the lengths of ISO 639 codes go on to Qt: "en-us" has five characters and gives an
    // empty name.
    if (lowered.size() != 2 && lowered.size() != 3)
        return {};
    const QLocale::Language language = QLocale::codeToLanguage(lowered);
    if (language == QLocale::AnyLanguage)
        return {};
    const QString qtName = QLocale::languageToString(language);
    // The second argument is the fallback: "Bangla" becomes "Bengali", while "French" has no entry
    // and stays.
    const QString name = FormNameOfQtName.value(qtName, qtName);
    return LanguageChoices.contains(name) ? name : QString();
}

BookValues ValuesOf(const FoundBook& book)
{
    BookValues values;
    values[BookColumns::BookName] = book.Title;
    values[BookColumns::Author] = AuthorNames::Joined(book.Authors);
    // Isbn13 must be bare digits: toLongLong gives 0 for text with hyphens.
    values[BookColumns::ISBN] = book.Isbn13.toLongLong();
    values[BookColumns::Publisher] = TextOrNull(book.Publisher.trimmed());
    values[BookColumns::Language] = TextOrNull(book.Language);
    if (book.Pages > 0)
        values[BookColumns::PagesHours] = qint64(book.Pages);
    return values;
}
