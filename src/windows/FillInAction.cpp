/*
 * Runs the fill-in command from the first question to the closing summary. The user's answer
 * becomes a FillInStore::Choice, the choice becomes a list of books, and FillInDialog works
 * through that list while it is open. The dialog object outlives its window here, and the summary
 * and the changed books are read from it afterwards. Each early exit returns an empty list, which
 * tells the caller that nothing changed.
 */
#include "windows/FillInAction.h"

#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "reports/ReportMessages.h"
#include "windows/AddByIsbnAction.h"
#include "windows/FillInDialog.h"

#include <optional>

namespace {

const QString Title = QStringLiteral("Fill In From ISBN");
// Both the caption of the button and the value the answer is compared with, so the two cannot
// drift apart.
const QString ThisBook = QStringLiteral("This Book");
// A summary naming more failures would not fit on the screen.
constexpr qsizetype FailuresNamed = 10;

QString Counted(int count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// Nothing when the user cancelled.
std::optional<FillInStore::Choice> AskWhichBooks(const QVariant& shownBook)
{
    MessageDialogRequest request;
    request.Title = Title;
    request.IconKind = MessageDialogRequest::Question;
    request.Explanation = QStringLiteral("Each book is looked up online by its ISBN. Only what is empty is filled in: "
                                         "nothing already entered is changed.");
    if (shownBook.isValid()) {
        request.Message = QStringLiteral("Fill in the shown book, or every book that lacks a cover or a detail?");
        request.ActionCaption = ThisBook;
        request.AlternateCaption = QStringLiteral("All Books");
    } else {
        request.Message = QStringLiteral("Fill in every book that lacks a cover or a detail?");
        request.ActionCaption = QStringLiteral("Fill In");
    }
    const QString answer = CurrentServices().ShowMessageDialog(request);
    // CancelCaption is not set here, so the comparison uses the request's own default.
    if (answer == request.CancelCaption)
        return std::nullopt;
    // An invalid OnlyBook stands for all books. Without a shown book the "This Book" button is not
    // offered, and the other button leads here to the invalid variant too.
    return FillInStore::Choice{false, answer == ThisBook ? shownBook : QVariant()};
}

// Must be called after the dialog has closed, since the counts and failures still grow while it
// runs. A typical first line is "3 books looked up: 2 filled in, 1 cover added, 1 not found, 0
// failed."
QString SummaryText(const FillInDialog& dialog)
{
    const FillInSummary& summary = dialog.Summary();
    QString text = QStringLiteral("%1 looked up: %2 filled in, %3 added, %4 not found, %5 failed.")
                       .arg(Counted(summary.LookedUp, QStringLiteral("book"), QStringLiteral("books")))
                       .arg(summary.Filled)
                       .arg(Counted(summary.CoversAdded, QStringLiteral("cover"), QStringLiteral("covers")))
                       .arg(summary.NotFound)
                       .arg(summary.Failed);
    // Books done before the cancel keep their changes, so the counts are still reported and only
    // introduced differently.
    if (!dialog.Finished())
        text = QStringLiteral("Cancelled: what was filled in stays. ") + text;
    const QStringList& failures = dialog.Failures();
    // With 12 failures the first 10 are named and the line below adds "and 2 more."
    for (qsizetype index = 0; index < std::min(failures.size(), FailuresNamed); ++index)
        text += u'\n' + failures[index];
    if (failures.size() > FailuresNamed)
        text += QStringLiteral("\nand %1 more.").arg(failures.size() - FailuresNamed);
    return text;
}

QString NothingToFillIn(const FillInStore::Choice& choice)
{
    return choice.OnlyBook.isValid()
               ? QStringLiteral("The book has nothing to fill in: it has a cover and every detail a look-up gives, "
                                "or no valid ISBN.")
               : QStringLiteral("No book with a valid ISBN lacks a cover or a detail.");
}

} // namespace

QVariantList FillInFromIsbn(Database& library, const QVariant& shownBook, QWidget* parent)
{
    // Asked before anything else, so that the user is not led through a question whose answer
    // could not be acted on.
    if (LookupsRefused())
        return {};
    const std::optional<FillInStore::Choice> choice = AskWhichBooks(shownBook);
    if (!choice)
        return {};
    QList<FillInStore::BookToFill> books;
    try {
        // The books are read in full before the dialog opens. A database error at this point ends
        // the command before any look-up has started.
        books = FillInStore::BooksToFillIn(library, *choice);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error));
        return {};
    }
    if (books.isEmpty()) {
        CurrentServices().MessageBox(NothingToFillIn(*choice));
        return {};
    }
    // Constructing the dialog already starts the look-ups, so the empty list has to be dealt with
    // above.
    FillInDialog dialog(library, ProgramLookupSettings(), books, parent);
    CurrentServices().ShowDialog(dialog);
    CurrentServices().MessageBox(SummaryText(dialog));
    // Returned after a cancel as well, because the books done by then have changed.
    return dialog.ChangedBooks();
}
