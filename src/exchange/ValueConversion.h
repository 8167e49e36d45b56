#pragma once

#include <QString>
#include <QVariant>

// Turning the texts of other programs' files into the values Books holds, as
// a person typing them in would store them. Each function answers an invalid
// QVariant (NULL) for an empty or blank text, and throws RowRefused when the
// text cannot be the value; `what` names the file's column in that reason.
namespace ValueConversion {

// Trimmed text.
QVariant Text(const QString& text);
// A whole number, blanks around it allowed; "384" but not "38.4" or "abc".
QVariant WholeNumber(const QString& text, const QString& what);
// An ISBN as a whole number: wrappers such as ="0439023483" and [0439023483],
// hyphens and blanks go; an ISBN-10 (its check character may be X, it may
// begin with 0) becomes its ISBN-13; other digit strings stay as they are.
QVariant Isbn(const QString& text, const QString& what);
// A rating out of `outOf` scaled to 1-5 and rounded to the nearest whole
// star, halves upwards; 0 means no rating.
QVariant Rating(const QString& text, double outOf, const QString& what);
// A date as the date controls store it, "2026-12-13" (a time after it is
// kept); "2026/12/13" is read as well.
QVariant Date(const QString& text, const QString& what);
// A number in a series: whole numbers are kept; a fractional or ranged one
// ("2.5", "1-3") has no place in a whole-number column and gives NULL.
QVariant SeriesNumber(const QString& text);
// A medium as the form's format list names it ("Audio", "e-book",
// "hardcover", "paperback") where one fits; others are kept as written.
QVariant Format(const QString& text);
// A language name ("English") for an ISO 639 code ("eng", "en"); names are
// kept as written.
QVariant Language(const QString& text);
// Plain text of a review written in HTML: <br> and paragraph ends become
// line ends, other tags go, common entities are decoded.
QVariant ReviewText(const QString& html);

} // namespace ValueConversion
