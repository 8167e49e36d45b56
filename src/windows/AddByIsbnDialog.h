#pragma once

#include "lookup/FoundBookStore.h"
#include "lookup/IsbnLookup.h"

#include <QDialog>
#include <QList>
#include <memory>

class Database;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Add By ISBN: one field for ISBNs typed, pasted or sent by a barcode
// scanner (which types the digits and Enter), and the list of those
// entered, each looked up at once in the background so that entering the
// next never waits, and shown as found (with its cover), not found, failed
// or already in the library. Add All Found stores the found books in one
// transaction and closes the dialog; Cancel stores nothing. The ISBNs that
// could not be looked up, or were still being looked up, are kept for the
// next time the dialog opens, even after a restart: nothing scanned is lost.
class AddByIsbnDialog : public QDialog
{
public:
    AddByIsbnDialog(Database& library, const LookupSettings& settings, QWidget* parent = nullptr);
    ~AddByIsbnDialog() override;

    // How many books Add All Found stored.
    int AddedCount() const { return added_; }

    QLineEdit* txtIsbn;
    QListWidget* lstIsbns;
    QLabel* lblSummary;
    QPushButton* btnAddAllFound;
    QPushButton* btnCancel;

    void done(int result) override;

private:
    struct Entry
    {
        QString Isbn13;
        QListWidgetItem* Item = nullptr;
        // Already in the library, so not looked up.
        bool Held = false;
        // Empty while it is being looked up.
        std::optional<LookupOutcome> Outcome;
    };

    void CreateControls();
    void txtIsbn_Entered();
    void Enter(const QString& typed);
    void Show(const LookupOutcome& outcome);
    void ShowSummary();
    QList<FoundBookStore::BookWithCover> FoundBooks() const;
    void btnAddAllFound_Pressed();
    QStringList WaitingIsbns() const;

    Database& library_;
    IsbnLookup lookup_;
    QList<Entry> entries_;
    int added_ = 0;
};
