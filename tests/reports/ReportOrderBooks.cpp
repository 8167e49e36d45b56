/*
 * Supplies books in a jumbled order along with the titles in the order the reports should give, so
 * the two functions must be changed together.
 */
#include "reports/ReportOrderBooks.h"

#include "support/TempLibrary.h"

#include <QVariantMap>

namespace {
void AddBook(TempLibrary& library, const char* title, const char* author, const QVariant& series,
             const QVariant& number)
{
    library.AddBook({{QStringLiteral("BookName"), QString::fromUtf8(title)},
                     {QStringLiteral("Author"), QString::fromUtf8(author)},
                     {QStringLiteral("Series"), series},
                     {QStringLiteral("SeriesNumber"), number}});
}
} // namespace

void AddBooksInMixedOrder(TempLibrary& library)
{
    AddBook(library, "Book H", "Émile", QStringLiteral("A"), 2);
    // Books B, C and D share author and series but for case, so their numbers 1, 2 and 10 decide.
    // Sorted as text, 10 would come before 2.
    AddBook(library, "Book D", "anne", QStringLiteral("alpha"), 10);
    AddBook(library, "Book F", "Zed", QVariant(), QVariant());
    AddBook(library, "Book B", "Anne", QStringLiteral("Alpha"), 1);
    AddBook(library, "Book E", "bob", QStringLiteral("Zeta"), 1);
    AddBook(library, "Book G", "émile", QStringLiteral("a"), 1);
    AddBook(library, "Book A", "ANNE", QVariant(), 7);
    AddBook(library, "Book C", "anne", QStringLiteral("ALPHA"), 2);
}

QStringList TitlesInReportOrder()
{
    return {"Book A", "Book B", "Book C", "Book D", "Book E", "Book F", "Book G", "Book H"};
}
