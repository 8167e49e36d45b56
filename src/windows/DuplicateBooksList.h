#pragma once

#include "exchange/BookImport.h"

#include <QWidget>
#include <vector>

class QLabel;
class QRadioButton;
class QTableWidget;

// The books of a file to import that look like books held already: those the
// library holds and those that repeat an earlier row of the file, each named
// with its row, title and author; and the choice to skip them (the default)
// or add them anyway. Only the books of the shelves to be imported count;
// without any, the list hides.
class DuplicateBooksList : public QWidget
{
    Q_OBJECT

public:
    DuplicateBooksList(std::vector<DuplicateBook> duplicates, QWidget* parent);

    // Shows the duplicates among the books these options take.
    void ShowFor(const ImportOptions& options);

    QLabel* Count;
    QTableWidget* Books;
    QRadioButton* SkipButton;
    QRadioButton* AddButton;

private:
    std::vector<DuplicateBook> duplicates_;
};
