#pragma once

#include "exchange/BookColumns.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// A book as a provider's record gives it, kept as a person would type it in:
// a value the record lacks stays empty, never guessed.
struct FoundBook
{
    // The ISBN-13 the book was looked up by.
    QString Isbn13;
    // With its subtitle after ": ".
    QString Title;
    // In the record's order.
    QStringList Authors;
    // The first the record names.
    QString Publisher;
    // 0 when the record gives none.
    int Pages = 0;
    // As the form's language list names it; empty when the record gives none
    // or one the list does not hold.
    QString Language;
    // The cover the record points to; empty when it points to none.
    QUrl CoverUrl;
};

// "Title: Subtitle", or the title alone.
QString TitleWithSubtitle(const QString& title, const QString& subtitle);
// The form's name of the language of an ISO 639 code ("en", "eng", "fre");
// empty for a code of a language the form's list does not hold.
QString FormLanguageOfCode(const QString& code);
// The book as it will be stored in Books.
BookValues ValuesOf(const FoundBook& book);
