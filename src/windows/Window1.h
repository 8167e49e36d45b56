#pragma once

#include "library/Cover.h"
#include "library/LibraryAddress.h"
#include "library/LoanHistory.h"
#include "windows/Anchoring.h"

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QPushButton;
class QRect;
class CoverPane;
class CoversView;
class OverdueNotice;
class SampleBooksNotice;
class ThumbnailCache;
class SearchIndexUpkeep;
class QSessionManager;
class AutomaticBackup;
class BackupFailureNotice;

namespace FoundBookStore {
struct BookWithCover;
}

namespace BindKit {
class ComboBox;
class DateTimePicker;
class EditingButton;
class NumberField;
class QueryRowsListBox;
class SearchField;
class TableConnection;
class TextArea;
class TextField;
} // namespace BindKit

// The program's main window: the searchable list of books on the left, the
// form of the selected book on the right, and the buttons for sorting,
// backup, printing and export below them. BooksConnection ties the list,
// the search field, the editing button and every entry control to the table
// Books; the window hands it the library and forwards its buttons.
class Window1 : public QWidget
{
    Q_OBJECT

public:
    // library is the one the window shows: the user's own unless a test
    // points it elsewhere.
    explicit Window1(const LibraryAddress& library, QWidget* parent = nullptr);
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // The size of the content below the menu bar, which the window opens at
    // and its controls are laid out for.
    static constexpr QSize DesignSize{972, 600};

    // Reorders the list's rows by three of its columns, compared as
    // BookSort::CompareRows does; equal rows keep their order.
    void SortRows(BindKit::QueryRowsListBox* list, int firstKey, int secondKey, int thirdKey);

    // A book is being edited or created: the kit enables the combo boxes
    // only then.
    bool IsEditing() const;

    // The commands that have no button of their own, as the menus give them.
    void ImportBooks_Chosen();
    void ExportAllBooksToCSV_Chosen();
    // Edit > Add By ISBN...: refused while a book is being edited.
    void AddByIsbn_Chosen();
    // Window1Lending.cpp: Edit > Lend... and Edit > Returned on the book
    // shown; refused while a book is being edited or created.
    void Lend_Chosen();
    void Returned_Chosen();
    // Window1Backups.cpp: the day's automatic backup of a library file,
    // started once the window is shown; and File > Restore From Backup...,
    // refused while a book is being edited.
    void StartAutomaticBackup();
    void RestoreFromBackup_Chosen();
    // Edit > Fill In From ISBN...: refused while a book is being edited.
    void FillInFromIsbn_Chosen();
    // Window1Libraries.cpp: the library commands.
    void NewLibrary_Chosen();
    void OpenLibrary_Chosen();
    void OpenServerLibrary_Chosen();
    // Shows the library (a file by its absolute path or a server's) in a
    // new main window that takes this one's place, which starts its
    // automatic backup as at a start; refused while a book is being edited,
    // and when the library cannot be shown (the user is told why), this
    // window staying as it was.
    void ShowLibrary(const LibraryAddress& library);
    // The library the window shows.
    const LibraryAddress& Library() const { return library_; }
    // The window's title on the library.
    static QString TitleFor(const LibraryAddress& library);

    // Controls, in the order the window creates them (the kit walks them in
    // this order and the entry controls register in it).
    BindKit::QueryRowsListBox* SearchResults;
    BindKit::EditingButton* EditingButton1;
    BindKit::SearchField* SearchBooks;
    BindKit::TableConnection* BooksConnection;
    QLabel* lblBookName;
    BindKit::TextField* txtBookName;
    QLabel* lblAuthor;
    BindKit::TextField* txtAuthor;
    QLabel* lblSeries;
    BindKit::TextField* txtSeries;
    BindKit::NumberField* numSeriesNumber;
    QLabel* lblISBN;
    BindKit::NumberField* numISBN;
    QLabel* lblPublisher;
    BindKit::TextField* txtPublisher;
    QLabel* lblLanguage;
    BindKit::ComboBox* cmbLanguage;
    QLabel* lblFictionNonfiction;
    BindKit::ComboBox* cmbFictionNonfiction;
    QLabel* lblFormat;
    BindKit::ComboBox* cmbFormat;
    QLabel* lblSeriesNumber;
    QLabel* lblPagesHours;
    BindKit::NumberField* numPagesHours;
    QLabel* lblGenre;
    QLabel* lblSubgenre;
    BindKit::TextField* txtSubgenre;
    QLabel* lblCondition;
    BindKit::ComboBox* cmbCondition;
    QLabel* lblBorrowerName;
    BindKit::TextField* txtBorrowerName;
    QFrame* Separator1;
    QLabel* lblBorrowDate;
    BindKit::DateTimePicker* dtpBorrowDate;
    QLabel* lblReturnDate;
    BindKit::DateTimePicker* dtpReturnDate;
    QFrame* Separator2;
    QLabel* lblOnlineLocation;
    BindKit::ComboBox* cmbOnlineLocation;
    QLabel* lblRoom;
    BindKit::TextField* txtRoom;
    QLabel* lblShelfLocation;
    BindKit::TextField* txtShelfLocation;
    QFrame* Separator3;
    QLabel* lblPersonalRating;
    BindKit::NumberField* numPersonalRating;
    QLabel* lblReview;
    BindKit::TextArea* txaReview;
    BindKit::ComboBox* cmbGenre;
    QPushButton* btnAbout;
    QPushButton* btnSortByAuthor;
    QPushButton* btnBackupData;
    QPushButton* btnRestoreDataInstructions;
    QPushButton* btnPrintAllBooks;
    QPushButton* btnExportAllBooksToPDF;
    QPushButton* btnExportAllBooksToExcel;
    QPushButton* btnRefreshList;
    // Over the content; its items are named after menu and item ("EditNew",
    // "FileQuit").
    QMenuBar* MenuBar;
    // Shown while the library holds exactly the sample books it was placed
    // with, offering to remove them.
    SampleBooksNotice* SampleBooksBar;
    // Shown as the window opens when loans are overdue, offering the loans.
    OverdueNotice* OverdueBar;
    // Shown when the day's automatic backup failed.
    BackupFailureNotice* BackupBar;
    // Makes that backup; StartAutomaticBackup starts it.
    AutomaticBackup* DailyBackup;
    // Below the list: the shown book's cover (View > Show Cover).
    CoverPane* BookCover;
    // In the list's place while View > Covers is chosen.
    CoversView* BookCovers;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Window1Controls.cpp: every control with its settings, in creation order.
    void CreateControls();
    void CreateList();
    void CreateConnection();
    void CreateForm();
    void CreateButtons();
    void SetTabOrder();
    void SetBuddies();
    // Window1Menus.cpp: the menu bar and the shortcuts.
    void CreateMenus();
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateViewMenu();
    void CreateHelpMenu();
    void CreateLibraryItems(QMenu& menu);
    void FillRecentMenu(QMenu& menu);
    bool RefuseLibraryChangeWhileEditing();
    Window1& ShowInNewWindow(const LibraryAddress& library);
    // Window1SampleBooks.cpp: the sample books' notice.
    void CreateSampleBooksNotice();
    void ShowSampleBooksNoticeWhileTrue();
    void btnRemoveSampleBooks_Pressed();
    // Window1Covers.cpp: the cover pane and the wall of covers.
    void CreateCoverControls();
    void ConnectCoverHandlers();
    void SaveChangedCover(const QVariant& book);
    void CreateCoverItems(QMenu& menu);
    void ShowCoversView(bool covers);
    void ShowCoverPane(bool shown);
    void ApplyRememberedCoverChoices();
    void RememberCoverChoices() const;
    void ShowCoverOfShownBook();
    QPixmap StoredThumbnail(const QVariant& book);
    // Window1FillIn.cpp: Fill In From ISBN.
    void CreateFillInItem(QMenu& menu);
    void ShowFilledInBooks(const QVariantList& changed, const QVariant& shownBook);
    // Window1Loans.cpp: the overdue loans' notice.
    void CreateOverdueNotice();
    void TellOfOverdueLoans();
    void CreateLendingItems(QMenu& menu);
    bool BookShownToLend() const;
    // The lending commands' state and the borrower field's history, as the
    // form stands.
    void ShowLoanOfShownBook();
    void SaveLoanColumns(const QString& borrower, const QDate& lent, const QDate& due);
    void RecordEndedLoan(const QVariant& book);
    // Window1Backups.cpp: the automatic backups and the restore.
    void CreateBackupNotice();
    void CreateRestoreItem(QMenu& menu);
    void RestoreFrom(const QString& backup);
    // Window1Trash.cpp: the deleted books.
    void ConnectTrash();
    void CreateTrashItem(QMenu& menu);
    void EmptyTrashOfOldBooks();
    // Window1Layout.cpp: positions and the window edges each control keeps.
    void PlaceControls();
    void PlaceListArea();
    void PlaceMenuBar();
    void PlaceForm();
    void PlaceButtons();
    void FitButtonFont();
    QList<QPushButton*> FirstButtonRow() const;
    QList<QPushButton*> SecondButtonRow() const;

    void AddMissingSideTables();
    void Opening();
    bool EditMayEnd();
    bool WorkMayEnd();
    void RunWork(const std::function<void()>& work);
    void SessionEnding(QSessionManager& manager);
    void Closing();
    void ConnectHandlers();
    void BooksConnection_ControlsStateChanged();
    bool SearchResults_PaintCellBackground(QPainter& g, int row, const QRect& rect);
    bool SearchResults_PaintHeaderContent(QPainter& g, const QRect& rect);
    void btnSortByAuthor_Pressed();
    void btnRefreshList_Pressed();
    void btnBackupData_Pressed();
    void btnRestoreDataInstructions_Pressed();
    void btnAbout_Pressed();
    void btnPrintAllBooks_Pressed();
    void btnExportAllBooksToPDF_Pressed();
    void btnExportAllBooksToExcel_Pressed();
    void EnterFoundBook(const FoundBookStore::BookWithCover& found);

    LibraryAddress library_;
    std::unique_ptr<ThumbnailCache> thumbnails_;
    std::unique_ptr<SearchIndexUpkeep> searchIndexUpkeep_;
    // While a book is edited: the cover it was given, or nothing when its
    // cover was taken away; unset while its cover is unchanged.
    std::optional<std::optional<Cover>> changedCover_;
    // The stored cover the pane shows, and whose it is.
    QVariant storedCoverOf_;
    QPixmap storedCover_;
    // While Returned's save is under way: the loan it ends, for the history.
    struct EndingLoan
    {
        QVariant Book;
        LoanHistory::PastLoan Loan;
    };
    std::optional<EndingLoan> endingLoan_;
    QAction* lendItem_ = nullptr;
    QAction* returnedItem_ = nullptr;
    int runningWork_ = 0;
    bool quitWhenWorkEnds_ = false;
    Anchoring anchoring_;
};
