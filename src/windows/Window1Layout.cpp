// Where the main window's controls sit in its content of the design size,
// 972 by 600 pixels below the menu bar, and which window edges each keeps as
// the window is resized: the list and the search field grow with the window,
// the form keeps its distance to the right edge, the review grows downwards
// and the buttons stay at the bottom.

#include "windows/Window1.h"

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "windows/BackupFailureNotice.h"
#include "windows/CoverPane.h"
#include "windows/CoversView.h"
#include "windows/OverdueNotice.h"
#include "windows/SampleBooksNotice.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {

using Edges = Anchoring::Edges;
constexpr Edges TopLeft = Anchoring::Top | Anchoring::Left;
constexpr Edges TopRight = Anchoring::Top | Anchoring::Right;
constexpr Edges BottomLeft = Anchoring::Bottom | Anchoring::Left;
constexpr Edges BottomRight = Anchoring::Bottom | Anchoring::Right;

constexpr int Margin = 20;

// The list on the left.
constexpr int ListRight = 472;
constexpr int SearchHeight = 24;
constexpr int ListTop = Margin + SearchHeight + 8;

// The form on the right: a label column, then the controls; rows holding
// two controls put the second label and control in a right-hand column.
constexpr int FormRight = Window1::DesignSize.width() - Margin;
constexpr int LabelLeft = 492;
constexpr int LabelWidth = 125;
constexpr int ControlLeft = LabelLeft + LabelWidth + 5;
constexpr int ControlWidth = FormRight - ControlLeft;
constexpr int HalfControlWidth = 115;
constexpr int SecondLabelLeft = ControlLeft + HalfControlWidth + 5;
constexpr int SecondLabelWidth = 80;
constexpr int SecondControlLeft = SecondLabelLeft + SecondLabelWidth + 5;
constexpr int SecondControlWidth = FormRight - SecondControlLeft;
constexpr int RowPitch = 24;
constexpr int ControlHeight = 22;
constexpr int LabelHeight = 20;
constexpr int SeparatorPitch = 10;

// The two rows of buttons at the bottom.
constexpr int ButtonHeight = 30;
constexpr int FirstButtonRowTop = 518;
constexpr int SecondButtonRowTop = FirstButtonRowTop + ButtonHeight + 8;
constexpr int ButtonGap = 8;
constexpr int ListBottom = FirstButtonRowTop - 10;
constexpr int MinimumButtonPointSize = 8;

// The sample books' notice, over the foot of the list, which they leave empty.
constexpr int NoticeHeight = 44;

// The shown book's cover, below the list.
constexpr int CoverPaneHeight = 170;
constexpr int CoverPaneGap = 8;

int RowWidth(const QList<QPushButton*>& buttons)
{
    int width = 0;
    for (const QPushButton* button : buttons)
        width += button->sizeHint().width() + ButtonGap;
    return width - ButtonGap;
}

int SegmentsWidth(const SegmentedButton& button)
{
    int width = 0;
    for (int index = 0; index < button.SegmentCount(); ++index)
        width += button.SegmentAt(index)->Width();
    return width;
}

} // namespace

void Window1::PlaceControls()
{
    PlaceMenuBar();
    anchoring_.Place(*SearchBooks, {Margin, Margin, ListRight - Margin, SearchHeight}, TopLeft | Anchoring::Right);
    PlaceListArea();
    PlaceForm();

    PlaceButtons();
}

// The menu bar adds its height above the content, which keeps its design
// size.
void Window1::PlaceMenuBar()
{
    const int height = MenuBar->sizeHint().height();
    anchoring_.SetOrigin({0, height});
    resize(DesignSize + QSize(0, height));
    anchoring_.Place(*MenuBar, {0, -height, DesignSize.width(), height}, TopLeft | Anchoring::Right);
}

// The list (or the wall of covers in its place) and the sample books'
// notice over its foot; the cover pane, while shown, below them, the list
// giving it room.
void Window1::PlaceListArea()
{
    const bool paneShown = !BookCover->isHidden();
    const int listBottom = paneShown ? ListBottom - CoverPaneHeight - CoverPaneGap : ListBottom;
    const QRect list(Margin, ListTop, ListRight - Margin, listBottom - ListTop);
    for (QWidget* view : {static_cast<QWidget*>(SearchResults), static_cast<QWidget*>(BookCovers)})
        anchoring_.Place(*view, list, TopLeft | Anchoring::Right | Anchoring::Bottom);
    anchoring_.Place(*SampleBooksBar, {Margin + 1, listBottom - NoticeHeight - 1, ListRight - Margin - 2, NoticeHeight},
                     BottomLeft | Anchoring::Right);
    // Above the sample books' notice, so that both can show.
    anchoring_.Place(*OverdueBar, {Margin + 1, listBottom - 2 * NoticeHeight - 2, ListRight - Margin - 2, NoticeHeight},
                     BottomLeft | Anchoring::Right);
    // Above both, so that all three can show.
    anchoring_.Place(*BackupBar, {Margin + 1, listBottom - 3 * NoticeHeight - 3, ListRight - Margin - 2, NoticeHeight},
                     BottomLeft | Anchoring::Right);
    anchoring_.Place(*BookCover, {Margin, ListBottom - CoverPaneHeight, ListRight - Margin, CoverPaneHeight},
                     BottomLeft | Anchoring::Right);
}

void Window1::PlaceButtons()
{
    FitButtonFont();
    const int editingWidth = SegmentsWidth(*EditingButton1);
    anchoring_.Place(*EditingButton1, {FormRight - editingWidth, FirstButtonRowTop, editingWidth, ButtonHeight},
                     BottomRight);
    const int refreshWidth = btnRefreshList->sizeHint().width();
    anchoring_.Place(*btnRefreshList, {FormRight - refreshWidth, SecondButtonRowTop, refreshWidth, ButtonHeight},
                     BottomRight);
    int left = Margin;
    for (QPushButton* button : FirstButtonRow()) {
        const int width = button->sizeHint().width();
        anchoring_.Place(*button, {left, FirstButtonRowTop, width, ButtonHeight}, BottomLeft);
        left += width + ButtonGap;
    }
    left = Margin;
    for (QPushButton* button : SecondButtonRow()) {
        const int width = button->sizeHint().width();
        anchoring_.Place(*button, {left, SecondButtonRowTop, width, ButtonHeight}, BottomLeft);
        left += width + ButtonGap;
    }
}

// The captions are set in 12 point (see CreateButtons). A system font too wide for the captions
// to fit beside the editing button at the window's design width would make
// the buttons overlap; they then take the largest smaller size that fits.
void Window1::FitButtonFont()
{
    const QList<QPushButton*> captionButtons{btnSortByAuthor,  btnBackupData,          btnRestoreDataInstructions,
                                             btnPrintAllBooks, btnExportAllBooksToPDF, btnExportAllBooksToExcel,
                                             btnRefreshList};
    for (int pointSize = btnSortByAuthor->font().pointSize(); pointSize > MinimumButtonPointSize; --pointSize) {
        const int firstRowRoom = FormRight - SegmentsWidth(*EditingButton1) - ButtonGap - Margin;
        const int secondRowRoom = FormRight - btnRefreshList->sizeHint().width() - ButtonGap - Margin;
        if (RowWidth(FirstButtonRow()) <= firstRowRoom && RowWidth(SecondButtonRow()) <= secondRowRoom)
            return;
        for (QPushButton* button : captionButtons) {
            QFont font = button->font();
            font.setPointSize(pointSize - 1);
            button->setFont(font);
        }
    }
}

QList<QPushButton*> Window1::FirstButtonRow() const
{
    return {btnSortByAuthor, btnBackupData, btnRestoreDataInstructions, btnAbout};
}

QList<QPushButton*> Window1::SecondButtonRow() const
{
    return {btnPrintAllBooks, btnExportAllBooksToPDF, btnExportAllBooksToExcel};
}

void Window1::PlaceForm()
{
    int top = Margin;
    const auto label = [&](QLabel* control, int x, int width) {
        anchoring_.Place(*control, {x, top + (ControlHeight - LabelHeight) / 2, width, LabelHeight}, TopRight);
    };
    const auto control = [&](QWidget* widget, int x, int width) {
        anchoring_.Place(*widget, {x, top, width, ControlHeight}, TopRight);
    };
    const auto fullRow = [&](QLabel* rowLabel, QWidget* widget) {
        label(rowLabel, LabelLeft, LabelWidth);
        control(widget, ControlLeft, ControlWidth);
        top += RowPitch;
    };
    const auto twoControlRow = [&](QLabel* firstLabel, QWidget* first, int firstWidth, QLabel* secondLabel,
                                   QWidget* second) {
        label(firstLabel, LabelLeft, LabelWidth);
        control(first, ControlLeft, firstWidth);
        label(secondLabel, SecondLabelLeft, SecondLabelWidth);
        control(second, SecondControlLeft, SecondControlWidth);
        top += RowPitch;
    };
    const auto separator = [&](QFrame* line) {
        anchoring_.Place(*line, {LabelLeft, top + 1, FormRight - LabelLeft, 4}, TopRight);
        top += SeparatorPitch;
    };

    fullRow(lblBookName, txtBookName);
    fullRow(lblAuthor, txtAuthor);
    fullRow(lblSeries, txtSeries);
    twoControlRow(lblSeriesNumber, numSeriesNumber, 80, lblISBN, numISBN);
    fullRow(lblPublisher, txtPublisher);
    fullRow(lblLanguage, cmbLanguage);
    fullRow(lblFictionNonfiction, cmbFictionNonfiction);
    fullRow(lblFormat, cmbFormat);
    twoControlRow(lblPagesHours, numPagesHours, HalfControlWidth, lblGenre, cmbGenre);
    twoControlRow(lblSubgenre, txtSubgenre, HalfControlWidth, lblCondition, cmbCondition);
    separator(Separator1);
    fullRow(lblBorrowerName, txtBorrowerName);
    twoControlRow(lblBorrowDate, dtpBorrowDate, HalfControlWidth, lblReturnDate, dtpReturnDate);
    separator(Separator2);
    fullRow(lblOnlineLocation, cmbOnlineLocation);
    fullRow(lblRoom, txtRoom);
    fullRow(lblShelfLocation, txtShelfLocation);
    separator(Separator3);

    label(lblPersonalRating, LabelLeft, LabelWidth);
    control(numPersonalRating, ControlLeft, 28);
    label(lblReview, SecondLabelLeft, FormRight - SecondLabelLeft);
    top += RowPitch;
    anchoring_.Place(*txaReview, {LabelLeft, top, FormRight - LabelLeft, ListBottom - top},
                     TopRight | Anchoring::Bottom);
}
