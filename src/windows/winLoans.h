#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class Window1;

// View > Loans: the books of the main window's library that are lent out,
// with borrower, the day lent, the day due and the days overdue, the overdue
// ones first and marked. The list sorts by any column, narrows to the typed
// text (in the title or the borrower), and opens the chosen book in the main
// window's form. Below the list, the chosen book's past loans.
class winLoans : public QWidget
{
    Q_OBJECT

public:
    explicit winLoans(Window1& main);

    // Reads the loans again.
    void Fill();
    // Shows the chosen book in the main window, searching for every book
    // first when the list does not hold it.
    void btnOpenBook_Pressed();

    QLineEdit* txtSearch;
    QTreeWidget* lstLoans;
    QLabel* lblHistory;
    QLabel* lblStatus;
    QPushButton* btnOpenBook;

private:
    void CreateControls();
    void Narrow();
    void ShowChosenBook();

    QPointer<Window1> main_;
};

// Opens the window over the main window's library, or brings it to the front
// where it is open already, read again.
winLoans& ShowLoansWindow(Window1& main);
