#pragma once

#include "lookup/LibraryFillIn.h"

#include <QDialog>
#include <QVariantList>

class Database;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The progress of Fill In From ISBN: the books are looked up in the
// background, the window painting and the dialog's Cancel answering
// meanwhile, and each book appears in the list as it is done. The dialog
// accepts itself once every book is done; Cancel (or closing it) stops the
// rest, each book done so far staying written.
class FillInDialog : public QDialog
{
public:
    FillInDialog(Database& library, const LookupSettings& settings, const QList<FillInStore::BookToFill>& books,
                 QWidget* parent = nullptr);
    ~FillInDialog() override;

    bool Finished() const { return finished_; }
    const FillInSummary& Summary() const { return fillIn_.Summary(); }
    // The books given a detail or a cover.
    const QVariantList& ChangedBooks() const { return changed_; }
    // The lines of the books that failed.
    const QStringList& Failures() const { return failures_; }

    QLabel* lblProgress;
    QProgressBar* barProgress;
    QListWidget* lstBooks;
    QPushButton* btnCancel;

    void reject() override;

private:
    void CreateControls(int books);
    void BookDone(const BookFillIn& done);
    void AllDone();

    LibraryFillIn fillIn_;
    QVariantList changed_;
    QStringList failures_;
    bool finished_ = false;
};
