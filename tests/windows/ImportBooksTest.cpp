/*
 * Drives the import of books through the main window over a temporary library and checks what the
 * user is told against what is stored. Import sets the answers for the file dialog and the
 * preview, then calls ImportBooks_Chosen; while that runs, the preview is handed to the test's
 * callback, which reads or clicks its widgets and returns whether to go on. Afterwards the tests
 * compare the recorded calls and messages with the book count and with queries on the library.
 * Open has to come before Import, since the command belongs to the window Open makes.
 */
#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "platform/ui/Segment.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/DuplicateBooksList.h"
#include "windows/ImportPreviewDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using testing::HasSubstr;

namespace {

// The path is joined from string literals at compile time, so TOMEKEEP_SOURCE_DIR has to be
// defined as a quoted literal. The fixtures are then found from whatever folder the tests are
// started in.
QString Fixture(const QString& name)
{
    return QStringLiteral(TOMEKEEP_SOURCE_DIR "/tests/exchange/fixtures/") + name;
}

// One joined text lets a single comparison check the number, the order and the wording of the
// entries. The newline stands only between entries, so the last has none after it, and an empty
// list gives an empty text.
std::string Lines(const QStringList& texts)
{
    return texts.join('\n').toStdString();
}

// What the preview dialog showed, read from its widgets.
struct ShownPreview
{
    QStringList Labels;
    // This count and FirstBooks stay 0 unless the dialog holds exactly three tables, so a table
    // added or removed fails the checks of both.
    int MappedColumns = 0;
    int FirstBooks = 0;
    bool DuplicateChoiceShown = false;
    QStringList Shelves;    // "read (5 books): ticked"
    QStringList Duplicates; // the count, then "row | title | author | like the book" per book
};

// An empty list means the duplicates are not shown at all; when they are shown, entry 0 is the
// count text and the books follow from entry 1.
QStringList ShownDuplicates(ImportPreviewDialog& dialog)
{
    // isVisibleTo asks whether the widget would show if the dialog did, so the answer does not
    // depend on the dialog being on the screen, as isVisible would.
    if (!dialog.Duplicates->isVisibleTo(&dialog))
        return {};
    QStringList shown{dialog.Duplicates->Count->text()};
    const QTableWidget& books = *dialog.Duplicates->Books;
    for (int row = 0; row < books.rowCount(); ++row) {
        QStringList cells;
        // Each cell needs an item, because item() gives null for a cell that was never filled.
        for (int column = 0; column < books.columnCount(); ++column)
            cells << books.item(row, column)->text();
        shown << cells.join(QStringLiteral(" | "));
    }
    return shown;
}

// The result holds copies of texts and numbers, not widgets, so a test can compare it after Import
// has returned.
ShownPreview Read(QDialog& dialog)
{
    ShownPreview shown;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        shown.Labels << label->text();
    // The cast is unchecked: pass only the preview dialog of the import.
    auto& preview = static_cast<ImportPreviewDialog&>(dialog);
    // The tables are told apart by their place among the dialog's children alone: the first is
    // read as the mapped columns, the second as the first books.
    const QList<QTableWidget*> tables = dialog.findChildren<QTableWidget*>();
    if (tables.size() == 3) {
        shown.MappedColumns = tables[0]->rowCount();
        shown.FirstBooks = tables[1]->rowCount();
    }
    shown.DuplicateChoiceShown = preview.SkipDuplicatesButton->isVisibleTo(&dialog);
    shown.Duplicates = ShownDuplicates(preview);
    for (const QCheckBox* box : static_cast<ImportPreviewDialog&>(dialog).ShelfBoxes)
        shown.Shelves << box->text() + (box->isChecked() ? QStringLiteral(": ticked") : QStringLiteral(": unticked"));
    return shown;
}

class ImportBooksTest : public testing::Test
{
protected:
    void Open()
    {
        window = std::make_unique<Window1>(library.Address());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The calls put off while the window opened are run before the record is cleared. The
        // other way round, whatever they report would be counted among the calls of the test.
        services.RunDeferredCalls();
        services.Clear();
    }

    // Imports the file, answering the preview with `answer`.
    void Import(const QString& file, std::function<bool(QDialog&)> answer)
    {
        // Both answers have to be set first, because the dialogs are opened and answered inside
        // ImportBooks_Chosen; when it returns, the import is over.
        services.AnswerOpenDialogWith(file);
        services.AnswerOwnDialogWith(std::move(answer));
        window->ImportBooks_Chosen();
    }

    // Members are destroyed in reverse order: the window goes first, while the services and the
    // library are still there. The scope is built from the services and so has to come after them.
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

TEST_F(ImportBooksTest, PreviewsThenAddsTheBooksAndListsThem)
{
    Open();
    const int before = library.BookCount();
    // A search narrows the list before the import, so the last two checks can tell that the import
    // clears it and lists all books again.
    window->SearchBooks->setText(QStringLiteral("tolk"));
    window->SearchBooks->Search();
    ShownPreview shown;

    Import(Fixture("goodreads_library_export.csv"), [&](QDialog& dialog) {
        shown = Read(dialog);
        return true;
    });

    // The file has six rows of books: five can be read and one cannot. The shelf counts below
    // include the bad row, so read (5) is four good books and the refused one, and to-read (1) is
    // the fifth good book.
    EXPECT_THAT(Lines(shown.Labels), HasSubstr("goodreads_library_export.csv: Goodreads library export, 5 books."));
    EXPECT_THAT(Lines(shown.Labels), HasSubstr("1 rows cannot be imported"));
    EXPECT_THAT(Lines(shown.Labels), HasSubstr("Not imported: Book Id,"));
    EXPECT_EQ(shown.MappedColumns, 24);
    EXPECT_EQ(shown.FirstBooks, 5);
    EXPECT_TRUE(shown.DuplicateChoiceShown);
    // mid(1) drops the count text at the head of the list and leaves the rows of the duplicates.
    EXPECT_EQ(shown.Duplicates.mid(1), QStringList{"5 | Pride and Prejudice | Jane Austen | in the library"});
    // The books wished for (to-read) are left out at first.
    EXPECT_EQ(shown.Shelves, QStringList({"read (5 books): ticked", "to-read (1 books): unticked"}));
    // Skipping what looks held is the default.
    EXPECT_EQ(Lines(services.Messages()), "Added 3 books, skipped 1 duplicates, refused 1 rows.\n"
                                          "Left out 1 books on shelves not imported: to-read (1).\n"
                                          "Row 6 refused: Number of Pages \"many\" is not a whole number.");
    // Of six rows one is left out with its shelf, one is refused and one is skipped as a
    // duplicate, which leaves three.
    EXPECT_EQ(library.BookCount(), before + 3);
    // Good Omens is the book on the to-read shelf, so none of it may be stored while that shelf is
    // unticked.
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName LIKE 'Good Omens%'")), 0);
    // The list shows the whole library again, the new books with it.
    EXPECT_EQ(window->SearchBooks->text(), QString());
    EXPECT_EQ(window->SearchResults->RowCount(), before + 3);
}

// Books like ones in the library and books repeated in the file are named
// apart, with their rows; only those of the shelves ticked count.
TEST_F(ImportBooksTest, PreviewNamesTheDuplicatesOfTheShelvesTicked)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("goodreads.csv");
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // Rows are counted from the header line, so book 1 stands in row 2. Row 4 differs from row 3
    // only in upper and lower case and still counts as its repeat; Emma is in the library too, but
    // on a shelf that is unticked at first.
    csv.write("Book Id,Title,Author,Exclusive Shelf\n"
              "1,Pride and Prejudice,Jane Austen,read\n"
              "2,Dune,Frank Herbert,read\n"
              "3,dune,FRANK HERBERT,read\n"
              "4,Emma,Jane Austen,to-read\n");
    // Closing writes out what QFile still buffers, so the import reads the whole file.
    csv.close();
    Open();
    const int before = library.BookCount();
    QStringList atFirst;
    QStringList withToRead;

    Import(file, [&](QDialog& dialog) {
        auto& preview = static_cast<ImportPreviewDialog&>(dialog);
        atFirst = Read(dialog).Duplicates;
        // The click ticks the box and updates the list of duplicates at once, so the next Read
        // already sees the change.
        preview.ShelfBoxes.at(1)->click(); // to-read
        withToRead = Read(dialog).Duplicates;
        return true;
    });

    EXPECT_EQ(atFirst, QStringList({"1 of these books look like books already in the library and 1 repeat a book "
                                    "earlier in the file (the same ISBN, or the same title and author).",
                                    "2 | Pride and Prejudice | Jane Austen | in the library",
                                    "4 | dune | FRANK HERBERT | row 3"}));
    EXPECT_EQ(withToRead.mid(1),
              QStringList({"2 | Pride and Prejudice | Jane Austen | in the library", "4 | dune | FRANK HERBERT | row 3",
                           "5 | Emma | Jane Austen | in the library"}));
    EXPECT_THAT(withToRead.value(0).toStdString(), HasSubstr("2 of these books look like"));
    // Skipped, as the preview said.
    EXPECT_EQ(Lines(services.Messages()), "Added 1 books, skipped 3 duplicates, refused 0 rows.");
    // Of four books only the first Dune is new: the two the library has and the repeat in row 4
    // are skipped.
    EXPECT_EQ(library.BookCount(), before + 1);
}

TEST_F(ImportBooksTest, AddsTheLookalikesWhenTheUserSaysSo)
{
    Open();
    const int before = library.BookCount();

    Import(Fixture("goodreads_library_export.csv"), [](QDialog& dialog) {
        // Only the choice about duplicates changes. The to-read shelf stays out and the bad row is
        // still refused, so the three books become four with a second Pride and Prejudice.
        static_cast<ImportPreviewDialog&>(dialog).AddDuplicatesButton->setChecked(true);
        return true;
    });

    EXPECT_THAT(Lines(services.Messages()), HasSubstr("Added 4 books, skipped 0 duplicates"));
    EXPECT_EQ(library.BookCount(), before + 4);
}

TEST_F(ImportBooksTest, TheBooksWishedForComeInWhenTheirShelfIsTicked)
{
    Open();
    const int before = library.BookCount();

    Import(Fixture("goodreads_library_export.csv"), [](QDialog& dialog) {
        const auto& boxes = static_cast<ImportPreviewDialog&>(dialog).ShelfBoxes;
        boxes.at(0)->click(); // read: unticked
        boxes.at(1)->click(); // to-read: ticked
        return true;
    });

    // Nothing is refused this time, because the row with the bad page number is on the read shelf,
    // which is now left out as a whole.
    EXPECT_THAT(Lines(services.Messages()), HasSubstr("Added 1 books, skipped 0 duplicates, refused 0 rows.\n"
                                                      "Left out 5 books on shelves not imported: read (5)."));
    EXPECT_EQ(library.BookCount(), before + 1);
    // Two authors of one book are stored together in the one Author column, joined by an
    // ampersand.
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookName LIKE 'Good Omens%'")),
              QStringLiteral("Terry Pratchett & Neil Gaiman"));
}

TEST_F(ImportBooksTest, CancellingAnyStepChangesNothing)
{
    Open();
    const int before = library.BookCount();

    // No answer was set for the file dialog, which then counts as cancelled.
    window->ImportBooks_Chosen(); // the file dialog cancelled
    Import(Fixture("goodreads_library_export.csv"), [](QDialog&) { return false; });

    // Library files, a backup among them, are offered beside book lists.
    const std::string asked = "OpenFileDialog: Import Books | Book lists and libraries (*.csv *.tsv *.txt *.sqlite);;"
                              "Book lists (*.csv *.tsv *.txt);;Tomekeep libraries (*.sqlite);;All files (*)\n";
    // The whole record is compared: two file dialogs but one preview show that the first cancel
    // ended the import before the preview, and that neither cancel brought up a message.
    EXPECT_EQ(Lines(services.Calls()), asked + asked + "Dialog: Import Books");
    EXPECT_EQ(library.BookCount(), before);
}

TEST_F(ImportBooksTest, ABadFileIsExplainedAndChangesNothing)
{
    const QTemporaryDir folder;
    const QString pipe = folder.filePath("books.csv");
    // A named pipe passes for a book list by its name, but opening one to read waits until
    // somebody writes to it. The import has to look at the kind of file first, or this test would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Open();
    const int before = library.BookCount();

    // The answer would accept a preview, so a bad file that got that far would not be stopped by
    // the test itself.
    for (const QString& file : {Fixture("unclosed_quote.csv"), Fixture("unknown_header.csv"), pipe})
        Import(file, [](QDialog&) { return true; });

    const QStringList messages = services.Messages();
    ASSERT_EQ(messages.size(), 3) << Lines(messages);
    EXPECT_THAT(messages[0].toStdString(), HasSubstr("No book was imported."));
    EXPECT_THAT(messages[1].toStdString(), HasSubstr("No book was imported."));
    EXPECT_EQ(messages[2], QStringLiteral("Cannot read %1: it is not a regular file").arg(pipe));
    // The newline matters: "OpenFileDialog: Import Books" ends in the same words, and without it
    // the search would match each file dialog.
    EXPECT_THAT(Lines(services.Calls()), testing::Not(HasSubstr("\nDialog: Import Books")));
    EXPECT_EQ(library.BookCount(), before);
}

// A backup made before the last book was lost: what the library still
// holds is skipped, the lost book comes back.
TEST_F(ImportBooksTest, ALibraryFileImportsWithItsPreview)
{
    // Both libraries start with the same sample books, so the backup is the library plus the one
    // book added here.
    TempLibrary backup;
    backup.AddBook({{"BookName", "Zoë's Atlas"}, {"Author", "Øystein Ågård"}, {"BorrowDate", "2025-03-04"}});
    const int before = library.BookCount();
    Open();
    ShownPreview shown;

    Import(backup.Path(), [&](QDialog& dialog) {
        shown = Read(dialog);
        return true;
    });

    EXPECT_THAT(
        Lines(shown.Labels),
        HasSubstr(QStringLiteral("Tomekeep.sqlite: Tomekeep library, %1 books.").arg(before + 1).toStdString()));
    EXPECT_THAT(Lines(shown.Labels), HasSubstr("Not imported: BookID."));
    EXPECT_THAT(Lines(shown.Labels),
                HasSubstr(QStringLiteral("%1 of these books look like").arg(before).toStdString()));
    EXPECT_EQ(shown.MappedColumns, 22);
    EXPECT_EQ(shown.FirstBooks, 5);
    EXPECT_EQ(Lines(services.Messages()),
              QStringLiteral("Added 1 books, skipped %1 duplicates, refused 0 rows.").arg(before).toStdString());
    // The title, the author and the date have to come through unchanged, the letters outside ASCII
    // among them.
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT BorrowDate FROM Books WHERE Author = 'Øystein Ågård'")),
              QStringLiteral("2025-03-04"));
    EXPECT_EQ(window->SearchResults->RowCount(), before + 1);
}

TEST_F(ImportBooksTest, TheLibraryItselfIsRefused)
{
    Open();
    const int before = library.BookCount();

    Import(library.Path(), [](QDialog&) { return true; });

    EXPECT_EQ(Lines(services.Messages()), QStringLiteral("%1 is the library itself: its books cannot be imported "
                                                         "into it.\n\nNo book was imported.")
                                              .arg(library.Path())
                                              .toStdString());
    // The refusal comes before the preview, so there is nothing the user could accept by mistake.
    EXPECT_THAT(Lines(services.Calls()), testing::Not(HasSubstr("\nDialog: Import Books")));
    EXPECT_EQ(library.BookCount(), before);
}

TEST_F(ImportBooksTest, RefusedWhileABookIsEdited)
{
    Open();
    // This segment starts the edit. The record is cleared afterwards, so it holds only what the
    // two refused commands do.
    window->EditingButton1->SegmentAt(3)->click();
    ASSERT_TRUE(window->IsEditing());
    services.Clear();

    window->ImportBooks_Chosen();
    window->ExportAllBooksToCSV_Chosen();

    // The two messages are the whole record, so neither command got as far as its file dialog.
    EXPECT_EQ(Lines(services.Calls()), "MessageBox: Books can not be imported while editing or creating a reading\n"
                                       "MessageBox: An export can not be done while editing or creating a reading");
    EXPECT_TRUE(window->IsEditing());
}

TEST_F(ImportBooksTest, ExportedCsvComesBackWhole)
{
    const QTemporaryDir folder;
    const QString csv = folder.filePath("books.csv");
    Open();
    services.AnswerSaveDialogWith(csv);

    window->ExportAllBooksToCSV_Chosen();

    EXPECT_EQ(Lines(services.Calls()), "SaveFileDialog:  | Tomekeep.csv | CSV (*.csv)\n"
                                       "MessageBox: Export completed successfully: "
                                           + QDir::toNativeSeparators(csv).toStdString());
    const int before = library.BookCount();
    Import(csv, [](QDialog& dialog) {
        // Each exported book looks like one already in the library and would be skipped by
        // default. With duplicates added, the count doubles only if no row was lost or refused on
        // the way out or back.
        static_cast<ImportPreviewDialog&>(dialog).AddDuplicatesButton->setChecked(true);
        return true;
    });
    EXPECT_EQ(library.BookCount(), 2 * before);
}

} // namespace
