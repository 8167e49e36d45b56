// Every text the windows show must read at 4.5:1 or more against what it is
// drawn on, under the default palette and under a dark desktop theme's. The
// windows are rendered offscreen and measured pixel by pixel.

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "reports/ExportAllBooksToPDF.h"
#include "support/ColorContrast.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/Window1.h"
#include "windows/winAbout.h"
#include "windows/winLicense.h"
#include "windows/winRestoreInstructions.h"
#include "windows/window_PDFView.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One palette to test under. It is held as a function, so the palette is made when a test's
// fixture is built, not when the cases are listed.
struct PaletteCase
{
    const char* name;
    QPalette (*palette)();
};

QPalette DefaultPalette()
{
    return QApplication::style()->standardPalette();
}

// What a window shows, measured text by text: the ones that read too faintly.
class Measurement
{
public:
    // The window is drawn once, here. Later changes to it are not measured, so a test changes the
    // window first and makes a new Measurement for the new state. The window has to outlive this
    // object.
    explicit Measurement(QWidget& window) : window_(window), image_(window.grab().toImage()) {}

    // The text inside `area` of `widget` (its whole inside when empty).
    void Text(const QString& name, const QWidget& widget, QRect area = {})
    {
        // The inset of 3 pixels keeps a control's frame out, since a dark frame could pass for
        // readable text.
        if (area.isEmpty())
            area = widget.rect().adjusted(3, 3, -3, -3);
        // The image covers the whole window, so the area is moved from the widget's coordinates to
        // the window's.
        const QRect inWindow(widget.mapTo(&window_, area.topLeft()), area.size());
        const double contrast = TextContrast(image_, inWindow);
        // Faint texts are gathered instead of failing at once, so one run names them all; a text
        // named Author at 3.2 adds "Author 3.2:1" and a readable one nothing.
        if (contrast < ReadableContrast)
            faint_ += QStringLiteral("%1 %2:1\n").arg(name).arg(contrast, 0, 'f', 1);
    }

    std::string Faint() const { return faint_.toStdString(); }

private:
    QWidget& window_;
    QImage image_;
    QString faint_;
};

// The widget that draws a control's value: a combo box's or a date
// picker's inner line edit, a text area's viewport, or the control itself.
const QWidget& ValueWidget(const QWidget& control)
{
    // Scroll areas are asked first: their text lies in the viewport, and a search for a child line
    // edit would miss it.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(&control))
        return *area->viewport();
    if (qobject_cast<const QLineEdit*>(&control))
        return control;
    const auto* inner = control.findChild<QLineEdit*>();
    return inner ? *inner : control;
}

class Readability : public testing::TestWithParam<PaletteCase>
{
protected:
    Readability() { FillLibrary(); }

    void TearDown() override
    {
        // Closes the small windows and previews too, which the fixture holds no pointer to.
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A book with every column filled, first in the list, and two more so
    // the list shows a selected row, a striped one and a plain one.
    void FillLibrary()
    {
        // A column left empty would fail the tests, because an area of one plain colour measures
        // 1:1 and its control would be reported as faint. The ISBN has thirteen digits, too many
        // for a 32-bit int, hence the LL.
        library.AddBook({{"BookName", "Frankenstein"},
                         {"Author", "Mary Shelley"},
                         {"Series", "Gothic Tales"},
                         {"SeriesNumber", 3},
                         {"ISBN", 9780141439471LL},
                         {"Publisher", "Penguin Classics"},
                         {"Language", "English"},
                         {"FictionNonfiction", "Fiction"},
                         {"Format", "paperback"},
                         {"PagesHours", 273},
                         {"Genre", "Horror"},
                         {"Subgenre", "Gothic"},
                         {"Condition", "Good"},
                         {"BorrowerName", "Tom"},
                         {"BorrowDate", "2026-11-20"},
                         {"ReturnDate", "2026-12-04"},
                         {"OnlineLocation", "Kindle"},
                         {"Room", "Bedroom"},
                         {"ShelfLocation", "Nightstand"},
                         {"PersonalRating", 5},
                         {"Review", "Haunting and humane."}});
        library.AddBook({{"BookName", "Dracula"}, {"Author", "Bram Stoker"}, {"Series", "Gothic Tales"}});
        library.AddBook({{"BookName", "Emma"}, {"Author", "Jane Austen"}, {"Series", "Novels"}});
    }

    void OpenMainWindow()
    {
        window = std::make_unique<Window1>(library.Address());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Runs the work the window put off; the checks below then make sure that the filled book
        // is in the form, since empty fields would measure as faint.
        services.RunDeferredCalls();
        ASSERT_EQ(window->SearchResults->SelectedRowIndex(), 0);
        ASSERT_EQ(window->txtBookName->text(), "Frankenstein");
    }

    QList<QWidget*> EntryControls() const { return EntryControlsOf(*window); }

    void MeasureForm(Measurement& shown) const
    {
        for (QWidget* control : EntryControls())
            shown.Text(control->objectName(), ValueWidget(*control));
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible())
                shown.Text(label->objectName(), *label, label->rect());
    }

    void MeasureList(Measurement& shown) const
    {
        // Cells are drawn in the viewport and have no widget here to measure, so their areas come
        // from the model index. Empty cells are skipped, as they would measure 1:1, and the inset
        // keeps the cell's edges out.
        BindKit::QueryRowsListBox& list = *window->SearchResults;
        for (int row = 0; row < list.RowCount(); ++row)
            for (int column = 0; column <= list.LastColumnIndex(); ++column)
                if (!list.CellTextAt(row, column).isEmpty())
                    shown.Text(QStringLiteral("row %1 column %2").arg(row).arg(column), *list.viewport(),
                               list.visualRect(list.model()->index(row, column)).adjusted(2, 1, -2, -1));
        // The header is a widget of its own, and sectionViewportPosition takes scrolling into
        // account as the picture does.
        const QHeaderView& header = *list.horizontalHeader();
        for (int column = 0; column <= list.LastColumnIndex(); ++column)
            shown.Text(QStringLiteral("heading %1").arg(column), header,
                       QRect(header.sectionViewportPosition(column), 0, header.sectionSize(column), header.height())
                           .adjusted(2, 2, -2, -2));
    }

    void MeasureButtonsAndMenus(Measurement& shown) const
    {
        // A hidden button (the sample books' notice, once they are gone)
        // shows no text to read; an inactive one (Remove Cover while the
        // book has none) stays greyed, as an inactive segment does.
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->isEnabled())
                shown.Text(button->objectName(), *button);
        }
        for (int index = 0; index < window->EditingButton1->SegmentCount(); ++index) {
            const Segment& segment = *window->EditingButton1->SegmentAt(index);
            if (segment.isEnabled())
                shown.Text(segment.Caption(), segment);
        }
        // The menu bar draws its titles itself, so each is measured as an area of the bar.
        for (QAction* menu : window->MenuBar->actions())
            shown.Text(menu->text(), *window->MenuBar, window->MenuBar->actionGeometry(menu));
    }

    TempLibrary library{false};
    RecordingServices services;
    ScopedServices scope{services};
    // The desktop's palette as the program makes it its own when it starts.
    ApplicationPalette palette{WithReadableSelection(GetParam().palette())};
    // Declared last: it is built after the services and palette are set, and destroyed while they
    // still hold.
    std::unique_ptr<Window1> window;
};

} // namespace

TEST_P(Readability, AShownBookReadsInFullContrastAndSoDoesTheList)
{
    OpenMainWindow();
    // A book that is just shown has its controls disabled, so this test measures the disabled text
    // colours, which a palette keeps apart from the enabled ones.
    for (const QWidget* control : EntryControls())
        ASSERT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    Measurement shown(*window);
    MeasureForm(shown);
    MeasureList(shown);
    MeasureButtonsAndMenus(shown);

    EXPECT_EQ(shown.Faint(), "");
}

TEST_P(Readability, ABookBeingEditedReadsInFullContrast)
{
    OpenMainWindow();
    window->EditingButton1->SegmentAt(3)->click();
    ASSERT_TRUE(window->cmbLanguage->isEnabled());

    Measurement edited(*window);
    MeasureForm(edited);
    MeasureButtonsAndMenus(edited);

    EXPECT_EQ(edited.Faint(), "");
}

TEST_P(Readability, TheSmallWindowsRead)
{
    winAbout* about = ShowAboutWindow();
    // No wait for the window is needed, as grab() draws the widget itself. Labels without text are
    // left out because they would measure 1:1.
    Measurement aboutShown(*about);
    for (const QLabel* label : about->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            aboutShown.Text(label->text(), *label, label->rect());
    for (const QPushButton* button : about->findChildren<QPushButton*>())
        aboutShown.Text(button->text(), *button);
    EXPECT_EQ(aboutShown.Faint(), "");

    winLicense* license = ShowLicenseWindow();
    Measurement licenseShown(*license);
    licenseShown.Text("txtLicense", *license->txtLicense->viewport());
    licenseShown.Text("btnOK", *license->btnOK);
    EXPECT_EQ(licenseShown.Faint(), "");

    winRestoreInstructions* restore = ShowRestoreInstructions(library.Address());
    Measurement restoreShown(*restore);
    restoreShown.Text("TextArea1", *restore->TextArea1->viewport());
    restoreShown.Text("btnCopyPath", *restore->btnCopyPath);
    restoreShown.Text("btnOk", *restore->btnOk);
    EXPECT_EQ(restoreShown.Faint(), "");
}

TEST_P(Readability, ThePDFPreviewsToolbarReads)
{
    QTemporaryDir output;
    services.AnswerSaveDialogWith(output.filePath("books.pdf"));
    window_PDFView* view = ShowPDFView(ExportAllBooksToPDF(library.Address(), nullptr));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));

    Measurement shown(*view);
    // Keeps the toolbar's own buttons: separators and the page widgets are no QToolButton, and a
    // disabled button, such as Previous Page on the first page, may be grey. The page widgets
    // follow below by name.
    for (QAction* action : view->Toolbar->actions())
        if (const auto* button = qobject_cast<QToolButton*>(view->Toolbar->widgetForAction(action));
            button && action->isEnabled())
            shown.Text(action->objectName(), *button);
    shown.Text("PageNumber", *view->PageNumber->findChild<QLineEdit*>());
    shown.Text("PageCount", *view->PageCount, view->PageCount->rect());
    shown.Text("FileName", *view->FileName, view->FileName->rect());

    EXPECT_EQ(shown.Faint(), "");
}

// How much a control's look changes as it takes the keyboard focus: the
// contrast between the same pixel without and with the focus, at the pixel
// that changes most. Focus that shows reads at 3:1 or more there.
double FocusChange(QWidget& control, const std::function<void()>& takeFocus)
{
    // The control must not have the focus yet, or both pictures would be alike and the result 1.
    const QImage without = control.grab().toImage();
    takeFocus();
    // Lets pending focus and style changes take effect before the second picture.
    QCoreApplication::processEvents();
    const QImage with = control.grab().toImage();
    double highest = 1.0;
    for (int y = 0; y < std::min(without.height(), with.height()); ++y)
        for (int x = 0; x < std::min(without.width(), with.width()); ++x)
            highest = std::max(highest, ContrastRatio(without.pixelColor(x, y), with.pixelColor(x, y)));
    return highest;
}

TEST_P(Readability, FocusShowsOnEveryControlThatTakesIt)
{
    OpenMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Makes a function that gives the control the focus as the Tab key would; the attribute
    // matters because styles may draw focus frames only after keyboard use. The control is
    // captured by value, as this lambda's parameter is gone when the inner one runs.
    const auto byKeyboard = [this](QWidget* control) {
        return [this, control] {
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            control->setFocus(Qt::TabFocusReason);
        };
    };
    // Parks the focus on the search field, so the first control measured starts without it.
    window->SearchBooks->setFocus(Qt::TabFocusReason);
    QString faint;
    const auto measure = [&faint](const QString& name, double change) {
        if (change < 3.0)
            faint += QStringLiteral("%1 %2:1\n").arg(name).arg(change, 0, 'f', 1);
    };

    measure("SearchResults", FocusChange(*window->SearchResults, byKeyboard(window->SearchResults)));
    measure("Delete",
            FocusChange(*window->EditingButton1->SegmentAt(0), byKeyboard(window->EditingButton1->SegmentAt(0))));
    measure("btnBackupData", FocusChange(*window->btnBackupData, byKeyboard(window->btnBackupData)));
    // The menu bar is judged by its active title, so its first menu is made active instead of the
    // bar taking the focus.
    measure("MenuBar", FocusChange(*window->MenuBar,
                                   [this] { window->MenuBar->setActiveAction(window->MenuBar->actions().first()); }));
    // The entry controls can take the focus only while enabled, so editing starts first. The focus
    // then goes back to the search field, as starting to edit may have moved it into a control.
    window->EditingButton1->SegmentAt(3)->click();
    window->SearchBooks->setFocus(Qt::TabFocusReason);
    for (QWidget* control : EntryControls())
        measure(control->objectName(), FocusChange(*control, byKeyboard(control)));

    EXPECT_EQ(faint.toStdString(), "");
}

// gtest builds the test's name from this, so names must differ and hold just letters, digits and
// underscores.
std::string PaletteName(const testing::TestParamInfo<PaletteCase>& palette)
{
    return palette.param.name;
}

INSTANTIATE_TEST_SUITE_P(Palettes, Readability,
                         testing::Values(PaletteCase{"Default", &DefaultPalette}, PaletteCase{"Dark", &DarkPalette}),
                         PaletteName);

// The measure itself, on a drawing whose contrast is known.
TEST(ContrastMeasure, FindsTheTextOnItsBackground)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(0xEF, 0xEF, 0xEF));
    // A plain area measures 1, which is why the tests above skip empty texts.
    EXPECT_DOUBLE_EQ(TextContrast(image, image.rect()), 1.0);

    // One pixel of text is enough. The luminances, with 0.05 added to both, are about 0.913 and
    // 0.565, which gives 1.6.
    image.setPixelColor(5, 5, QColor(0xBE, 0xBE, 0xBE));
    EXPECT_NEAR(TextContrast(image, image.rect()), 1.6, 0.05);
    // Starts at column 10, so the grey pixel at column 5 lies outside and must not count.
    EXPECT_DOUBLE_EQ(TextContrast(image, QRect(10, 0, 30, 20)), 1.0);

    // The strongest pixel decides: black gives about 0.913 / 0.05 = 18, although the fainter grey
    // one is still there.
    image.setPixelColor(6, 5, Qt::black);
    EXPECT_GT(TextContrast(image, image.rect()), 17.0);
}
