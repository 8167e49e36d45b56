#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class Window1;

// File > Deleted Books: the books deleted from the main window's library,
// newest first, with when each was deleted. The chosen one is put back with
// its key and cover (a new key when its own was given to another book
// since, which the user is told), or deleted for good after a question.
// The main window's list shows a restored book at once.
class winDeletedBooks : public QWidget
{
    Q_OBJECT

public:
    explicit winDeletedBooks(Window1& main);

    // Reads the trash again.
    void Fill();

    void btnRestore_Pressed();
    void btnDeleteForGood_Pressed();

    QTreeWidget* lstDeletedBooks;
    QLabel* lblStatus;
    QPushButton* btnRestore;
    QPushButton* btnDeleteForGood;

private:
    void CreateControls();
    void ChoiceChanged();
    // The chosen book's place in the trash; invalid for none.
    QVariant ChosenTrashKey() const;
    QString ChosenTitle() const;

    QPointer<Window1> main_;
};

// Opens the window over the main window's library, or brings it to the front
// where it is open already, read again.
winDeletedBooks& ShowDeletedBooksWindow(Window1& main);
