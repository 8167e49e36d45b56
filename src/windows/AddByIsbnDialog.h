#pragma once

#include "lookup/FoundBookStore.h"
#include "lookup/IsbnLookup.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

class CoverPane;
class Database;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Add By ISBN: one field for ISBNs typed, pasted or sent by a barcode
// scanner (which types the digits and Enter), read from a picture of a
// barcode or from a camera, and the list of those entered, each looked up at
// once in the background so that entering the next never waits, and shown
// as found, not found, failed or already in the library.
//
// The line chosen in the list (the one entered last, unless the user chose
// another) shows its record with its cover beside the list: Add stores that
// book, Edit First hands it to the main window's form to be edited before it
// is stored; a book the lookup could not find can be added with its ISBN
// alone, and one already in the library is looked up and added again only
// when the user chooses Look Up Anyway. Add All Found stores every found
// book not yet added in one transaction and closes the dialog; Cancel stores
// nothing more. The ISBNs that could not be looked up, or were still being
// looked up, are kept for the next time the dialog opens, even after a
// restart: nothing scanned is lost.
class AddByIsbnDialog : public QDialog
{
public:
    AddByIsbnDialog(Database& library, const LookupSettings& settings, QWidget* parent = nullptr);
    ~AddByIsbnDialog() override;

    // How many books the dialog stored.
    int AddedCount() const { return added_; }
    // The book the user chose to edit first, once the dialog closed for it.
    const std::optional<FoundBookStore::BookWithCover>& BookToEdit() const { return toEdit_; }

    // Enters an ISBN as if it had been typed; a text that is no ISBN is
    // listed as such.
    void Enter(const QString& typed);

    QLineEdit* txtIsbn;
    QPushButton* btnReadBarcode;
    QPushButton* btnScanWithCamera;
    QListWidget* lstIsbns;
    CoverPane* picCover;
    QLabel* lblRecord;
    QPushButton* btnAdd;
    QPushButton* btnEditFirst;
    QPushButton* btnAddIsbnOnly;
    QPushButton* btnLookUpAnyway;
    QLabel* lblSummary;
    QPushButton* btnAddAllFound;
    QPushButton* btnCancel;

    void done(int result) override;

private:
    struct Entry
    {
        QString Isbn13;
        QListWidgetItem* Item = nullptr;
        // Already in the library, so not looked up unless the user asks.
        bool Held = false;
        // Empty while it is being looked up.
        std::optional<LookupOutcome> Outcome;
        bool Added = false;

        bool IsFound() const { return Outcome && Outcome->Result == LookupOutcome::Found && !Added; }
        bool IsUnfound() const { return Outcome && Outcome->Result != LookupOutcome::Found && !Added; }
    };

    void CreateControls();
    QLayout* CreateRecordPane();
    void ConnectControls();
    void txtIsbn_Entered();
    void LookUp(Entry& entry);
    void Show(const LookupOutcome& outcome);
    void ShowEntry(const Entry& entry);
    void ShowChosenEntry();
    void ShowSummary();
    Entry* ChosenEntry();
    QList<FoundBookStore::BookWithCover> FoundBooks() const;
    // Stores the books and marks their lines added; false, after telling
    // why, when none could be stored.
    bool Store(const QList<FoundBookStore::BookWithCover>& books, const QList<Entry*>& entries);
    void btnAdd_Pressed();
    void btnEditFirst_Pressed();
    void btnAddIsbnOnly_Pressed();
    void btnLookUpAnyway_Pressed();
    void btnAddAllFound_Pressed();
    void btnReadBarcode_Pressed();
    void btnScanWithCamera_Pressed();
    // Closes the dialog once no line is left to add or to wait for.
    void CloseWhenNothingLeft();
    QStringList WaitingIsbns() const;

    Database& library_;
    IsbnLookup lookup_;
    QList<Entry> entries_;
    int added_ = 0;
    std::optional<FoundBookStore::BookWithCover> toEdit_;
};
