/*
 * Names and counts the likely duplicates of an import, worked out afresh for each set of options.
 * The constructor builds the widgets but leaves the table and the count empty, so ShowFor has to
 * run before there is anything to read. ShowFor filters the same stored duplicates each time and
 * never changes them, so shelves can be left out and taken in again in any order.
 */
#include "windows/DuplicateBooksList.h"

#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Books named in the list; a file with more is likely imported a second
// time, and the count says so.
constexpr int BooksNamed = 500;

QString CountText(qint64 inLibrary, qint64 repeated, qint64 named)
{
    QString text = QStringLiteral("%1 of these books look like books already in the library and %2 repeat a book "
                                  "earlier in the file (the same ISBN, or the same title and author).")
                       .arg(inLibrary)
                       .arg(repeated);
    // With 300 in the library and 250 repeated, the 550 exceed the 500 named and the sentence is
    // added; at exactly 500 the table names them all and it is left off.
    if (inLibrary + repeated > named)
        text += QStringLiteral(" The first %1 are named.").arg(named);
    return text;
}

QString HeldBy(const DuplicateBook& duplicate)
{
    return duplicate.RepeatsRow == 0 ? QStringLiteral("in the library")
                                     : QStringLiteral("row %1").arg(duplicate.RepeatsRow);
}

} // namespace

DuplicateBooksList::DuplicateBooksList(std::vector<DuplicateBook> duplicates, QWidget* parent)
    : QWidget(parent), duplicates_(std::move(duplicates))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Count = new QLabel(this);
    Count->setWordWrap(true);
    Books = new QTableWidget(0, 4, this);
    Books->setHorizontalHeaderLabels(
        {QStringLiteral("Row"), QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Like the book")});
    Books->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Books->verticalHeader()->setVisible(false);
    Books->horizontalHeader()->setStretchLastSection(true);
    SkipButton = new QRadioButton(QStringLiteral("&Skip them"), this);
    AddButton = new QRadioButton(QStringLiteral("&Add them anyway"), this);
    SkipButton->setChecked(true);
    layout->addWidget(Count);
    layout->addWidget(Books, 1);
    layout->addWidget(SkipButton);
    layout->addWidget(AddButton);
}

void DuplicateBooksList::ShowFor(const ImportOptions& options)
{
    qint64 inLibrary = 0;
    qint64 repeated = 0;
    // Dropping the rows of the call before lets this run again on every change of shelves without
    // naming a book twice.
    Books->setRowCount(0);
    for (const DuplicateBook& duplicate : duplicates_) {
        // A row repeated from a shelf left out is no duplicate: its first copy stays out.
        if (!options.TakesShelf(duplicate.Shelf)
            || (duplicate.RepeatsRow != 0 && !options.TakesShelf(duplicate.RepeatsShelf)))
            continue;
        // Counted before the limit is tested, so the totals include the books the table has no
        // room for. For the same reason the full table below continues the loop instead of ending
        // it.
        ++(duplicate.RepeatsRow == 0 ? inLibrary : repeated);
        const int row = Books->rowCount();
        if (row == BooksNamed)
            continue;
        Books->insertRow(row);
        const QStringList cells{QString::number(duplicate.Row), duplicate.Title, duplicate.Author, HeldBy(duplicate)};
        for (int column = 0; column < cells.size(); ++column)
            Books->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    Count->setText(CountText(inLibrary, repeated, BooksNamed));
    setVisible(inLibrary + repeated > 0);
}
