#include "library/SearchWords.h"

#include <QSet>

namespace SearchWords {

namespace {

// What comes before a word besides the blank, and no more: SQLite's parser
// takes some twenty-five nested calls at most, and each separator is one.
// Marks that follow words (":", "!", a closing bracket) end no word that a
// blank does not end as well.
// clang-format off
constexpr char16_t SeparatorList[] =
    u"\t\n\u00A0"             // white space besides the blank (a line ends in "\n")
    u"-\u2013\u2014"           // hyphen, en and em dash
    u"([\"\u201C\u201E\u00AB"  // opening brackets and double quotes
    u"/.,"                     // slash, full stop, comma
    u"\u00BF\u00A1";           // opening question and exclamation marks
// clang-format on

} // namespace

QStringView Separators()
{
    return SeparatorList;
}

QString WithBlanks(QString text)
{
    for (QChar& character : text)
        if (Separators().contains(character))
            character = u' ';
    return text;
}

QString FoldedWordsOf(const QString& quotedColumn)
{
    QString folded = QStringLiteral("LOWER(") + quotedColumn + u')';
    for (const QChar separator : Separators())
        folded = QStringLiteral("REPLACE(%1, '%2', ' ')").arg(folded, separator);
    return QStringLiteral("' ' || ") + folded;
}

QString FragmentOf(const QString& folded)
{
    int length = qMin(int(folded.size()), FragmentLength);
    if (length > 0 && folded[length - 1].isHighSurrogate())
        --length;
    return folded.left(length);
}

QStringList Fragments(const QString& text)
{
    const QString words = WithBlanks(text.toLower());
    QStringList fragments;
    QSet<QString> seen;
    for (int start = 0; start < words.size(); ++start) {
        if (start > 0 && words[start - 1] != u' ')
            continue;
        const QString fragment = FragmentOf(words.mid(start, FragmentLength));
        if (!seen.contains(fragment)) {
            seen.insert(fragment);
            fragments << fragment;
        }
    }
    return fragments;
}

} // namespace SearchWords
