#pragma once

#include <QString>
#include <QStringList>

// Where the search finds a word. A word begins at the start of a field and
// after every separator: white space, a hyphen or dash, an opening bracket or
// double quote, a slash, a full stop or comma, an opening question or
// exclamation mark (Separators has them all). So "luc" finds "Jean-Luc" and
// "hail" finds "Project Hail Mary", while "brien" does not find "O'Brien"
// nor "s" every "Tolkien's": an apostrophe, straight or curly, is inside a
// word. The searched text is matched against the folded field with every
// separator read as a blank, so that "jean-luc" and "jean luc" find the same
// books, and several words must follow one another there.
namespace SearchWords {

// The separators besides the blank, which each stand for a blank. None of
// them is special to LIKE, nor changes when a text is folded.
QStringView Separators();

// The text with every separator made a blank.
QString WithBlanks(QString text);

// SQL that gives the column's text folded by LOWER, a blank in front and
// every separator a blank: "% " + words + "%" LIKE it exactly when the
// words begin one of the column's words. Built-in functions besides LOWER
// only, so both databases read it.
QString FoldedWordsOf(const QString& quotedColumn);

// The longest fragment the index keeps, in characters.
constexpr int FragmentLength = 16;

// The text folded as the search folds it, with blanks for separators, from
// each place where a word may begin to at most FragmentLength characters:
// "The Hobbit" gives "the hobbit" and "hobbit". Each fragment once.
QStringList Fragments(const QString& text);

// The first FragmentLength characters of a folded text, a surrogate pair kept
// whole.
QString FragmentOf(const QString& folded);

} // namespace SearchWords
