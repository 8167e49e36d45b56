/*
 * Tests the PDF preview: its sharing of one window, moving through pages, zoom, printing and
 * closing. Files come from the book export or from a small writer of numbered pages, are loaded
 * into the view, and are then judged by page numbers, scroll positions, zoom factors or rendered
 * pixels. Closing a view posts its deletion instead of doing it at once, so tests and tear-down
 * flush those events by hand before they count on the window being gone. The navigation tests
 * share a second fixture that opens a numbered file and waits until the window is active, as key
 * presses need.
 */
#include "reports/ExportAllBooksToPDF.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/window_PDFView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <gmock/gmock.h>

namespace {
class PDFViewWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<window_PDFView*>(widget))
                widget->close();
        // The test has no event loop of its own to return to, so the deletions that close() posted
        // are carried out here, before the temporary files go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString Export(const QString& name)
    {
        // The answer has to be waiting before the export starts, since the export asks for the
        // file name itself.
        services.AnswerSaveDialogWith(output.filePath(name));
        return ExportAllBooksToPDF(library.Address(), nullptr);
    }

    RecordingServices services;
    ScopedServices scope{services};
    TempLibrary library;
    QTemporaryDir output;
};

int OpenPDFViews()
{
    int count = 0;
    // Adds 1 for a visible view and 0 otherwise; a view that was closed but not yet deleted is
    // hidden and does not count.
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<window_PDFView*>(widget) && widget->isVisible();
    return count;
}

// The page text is black; the view's own background and the blank page are not.
bool ShowsText(QPdfView& view)
{
    // Takes the viewport alone, without scroll bars or frame, and stops at the first pixel darker
    // than 64 of 255.
    const QImage shown = view.viewport()->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 64)
                return true;
    return false;
}
} // namespace

TEST_F(PDFViewWindowTest, ExportsShareOneWindowThatShowsTheLatestFile)
{
    {
        // Without this check a dark pixel at the end of the test would not prove a rendered page.
        // The block destroys the empty view before windows are counted.
        window_PDFView empty;
        empty.show();
        ASSERT_FALSE(ShowsText(*empty.PreviewControl1)) << "the view shows dark pixels without a file";
    }

    window_PDFView* first = ShowPDFView(Export(QStringLiteral("first.pdf")));
    for (int number = 1; number <= 40; ++number)
        library.AddBook({{QStringLiteral("BookName"), QStringLiteral("More %1").arg(number)}});
    window_PDFView* second = ShowPDFView(Export(QStringLiteral("second.pdf")));

    EXPECT_EQ(second, first);
    EXPECT_EQ(OpenPDFViews(), 1);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("PDF View"));
    EXPECT_EQ(second->size(), QSize(800, 648));
    // The pages fill the window between the toolbar and the status line.
    EXPECT_EQ(second->PreviewControl1->geometry(),
              QRect(QPoint(0, second->Toolbar->geometry().bottom() + 1),
                    QPoint(second->width() - 1, second->StatusLine->geometry().top() - 1)));
    // The seed's twelve books fill one page; with forty more the second file has two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->Document->status() == QPdfDocument::Status::Ready; }));
    // The first file has one page, so a count of two shows that the shared window did load the
    // second.
    EXPECT_EQ(second->Document->pageCount(), 2);
    // Pages render in the background, after the window is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsText(*second->PreviewControl1); }, 10000));
}

TEST_F(PDFViewWindowTest, AClosedWindowIsReplacedByANewOne)
{
    const QString file = Export(QStringLiteral("Tomekeep.pdf"));
    // QPointer turns null when the window is deleted, which a plain pointer would not show.
    QPointer<window_PDFView> closed = ShowPDFView(file);
    closed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    window_PDFView* reopened = ShowPDFView(file);

    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(OpenPDFViews(), 1);
}

namespace {
// A file of numbered pages, "Page 1" on the first.
QString NumberedPages(const QString& file, int pages)
{
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A5));
    // Declared after the writer, so it is destroyed first and ends the document before the caller
    // opens the file.
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(40);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        // The document starts with a page in place, so three pages take two calls.
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter,
                         QStringLiteral("Page %1").arg(page));
    }
    return file;
}

class PDFViewNavigationTest : public PDFViewWindowTest
{
protected:
    void Show(int pages)
    {
        view = ShowPDFView(NumberedPages(output.filePath(QStringLiteral("numbered.pdf")), pages));
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        ASSERT_EQ(view->Document->pageCount(), pages);
    }

    // The page the user reads: the toolbar's number and the view's own page.
    int ShownPage() const
    {
        // The toolbar counts from 1 and CurrentPage from 0, so on the first page they read 1 and
        // 0.
        EXPECT_EQ(view->PageNumber->value(), view->CurrentPage() + 1);
        return view->PageNumber->value();
    }

    // Turns null when a closed window is deleted, so a test can still ask it afterwards.
    QPointer<window_PDFView> view;
};
} // namespace

TEST_F(PDFViewNavigationTest, KeysAndButtonsMoveThroughThePages)
{
    Show(12);
    EXPECT_EQ(view->PreviewControl1->pageMode(), QPdfView::PageMode::MultiPage) << "the pages follow one another";
    EXPECT_EQ(view->PageCount->text(), QStringLiteral("of 12"));
    EXPECT_EQ(ShownPage(), 1);
    EXPECT_FALSE(view->PreviousPage->isEnabled());

    struct Step
    {
        const char* What;
        std::function<void()> Do;
        int Page;
    };
    // Each step starts on the page the one before reached: from 1 to 2, 3, 2, 12, 12, 1, 2, 1 and
    // at last 7. A step put in between changes where the next one starts.
    const Step steps[]{
        {"PageDown", [&] { QTest::keyClick(view->PreviewControl1, Qt::Key_PageDown); }, 2},
        {"PageDown", [&] { QTest::keyClick(view->PreviewControl1, Qt::Key_PageDown); }, 3},
        {"PageUp", [&] { QTest::keyClick(view->PreviewControl1, Qt::Key_PageUp); }, 2},
        {"End", [&] { QTest::keyClick(view->PreviewControl1, Qt::Key_End); }, 12},
        {"PageDown at the end", [&] { QTest::keyClick(view->PreviewControl1, Qt::Key_PageDown); }, 12},
        {"Home", [&] { QTest::keyClick(view->PreviewControl1, Qt::Key_Home); }, 1},
        {"Next Page", [&] { view->NextPage->trigger(); }, 2},
        {"Previous Page", [&] { view->PreviousPage->trigger(); }, 1},
        {"page 7 typed",
         [&] {
             // Selecting first makes the 7 replace the number in the field instead of joining its
             // digits; Return then commits it.
             view->PageNumber->selectAll();
             QTest::keyClicks(view->PageNumber, QStringLiteral("7"));
             QTest::keyClick(view->PageNumber, Qt::Key_Return);
         },
         7},
    };
    for (const Step& step : steps) {
        step.Do();
        EXPECT_EQ(ShownPage(), step.Page) << step.What;
    }
    EXPECT_TRUE(view->PreviousPage->isEnabled());
    EXPECT_TRUE(view->NextPage->isEnabled());
    view->LastPage->trigger();
    EXPECT_FALSE(view->NextPage->isEnabled()) << "at the last page";
}

// Moving to a page scrolls the view to it, and scrolling the view moves the
// page number along.
TEST_F(PDFViewNavigationTest, ThePageNumberFollowsTheView)
{
    Show(12);
    QScrollBar& scroll = *view->PreviewControl1->verticalScrollBar();

    // GoToPage counts from 0, so 5 is the sixth page.
    view->GoToPage(5);
    const int sixth = scroll.value();
    view->GoToPage(6);
    const int seventh = scroll.value();
    EXPECT_GT(sixth, 0);
    EXPECT_GT(seventh, sixth);

    scroll.setValue(scroll.maximum());
    EXPECT_EQ(ShownPage(), 12);
    scroll.setValue(0);
    EXPECT_EQ(ShownPage(), 1);
}

TEST_F(PDFViewNavigationTest, ZoomAndFitChangeThePagesSize)
{
    Show(3);
    QScrollBar& across = *view->PreviewControl1->horizontalScrollBar();
    EXPECT_EQ(view->PreviewControl1->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    EXPECT_EQ(across.maximum(), 0) << "the page fits the width";

    view->ZoomIn->trigger();
    EXPECT_EQ(view->PreviewControl1->zoomMode(), QPdfView::ZoomMode::Custom);
    const qreal zoomedIn = view->PreviewControl1->zoomFactor();
    EXPECT_GT(across.maximum(), 0) << "wider than the view";

    // Two steps out must shrink the page by more than 1.5 times in all, and bring it back within
    // the view's width.
    view->ZoomOut->trigger();
    view->ZoomOut->trigger();
    EXPECT_LT(view->PreviewControl1->zoomFactor(), zoomedIn / 1.5);
    EXPECT_EQ(across.maximum(), 0);

    const qreal zoomedOut = view->PreviewControl1->zoomFactor();
    // Repeats past the lower limit: the factor has to stop at 0.1 rather than go on shrinking
    // towards 0.
    for (int press = 0; press < 40; ++press)
        view->ZoomOut->trigger();
    EXPECT_LT(view->PreviewControl1->zoomFactor(), zoomedOut);
    EXPECT_NEAR(view->PreviewControl1->zoomFactor(), 0.1, 1e-9) << "zooming out stops at a tenth";

    view->FitPage->trigger();
    EXPECT_EQ(view->PreviewControl1->zoomMode(), QPdfView::ZoomMode::FitInView);
    view->FitWidth->trigger();
    EXPECT_EQ(view->PreviewControl1->zoomMode(), QPdfView::ZoomMode::FitToWidth);
}

// A long file is shown a page at a time, and moved through as a short one.
TEST_F(PDFViewNavigationTest, ALongFileIsShownAPageAtATime)
{
    Show(301);
    EXPECT_EQ(view->PreviewControl1->pageMode(), QPdfView::PageMode::SinglePage);

    QTest::keyClick(view->PreviewControl1, Qt::Key_PageDown);
    EXPECT_EQ(ShownPage(), 2);
    QTest::keyClick(view->PreviewControl1, Qt::Key_End);
    EXPECT_EQ(ShownPage(), 301);
    EXPECT_EQ(view->PageCount->text(), QStringLiteral("of 301"));

    // Loading a short file into the same window has to bring back both the continuous pages and
    // page 1, after page 301 of the long one.
    view->LoadFile(NumberedPages(output.filePath(QStringLiteral("short.pdf")), 3));
    EXPECT_EQ(view->PreviewControl1->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_EQ(ShownPage(), 1);
}

namespace {
// The user at the printer dialog prints to a PDF file, pages 2 to 4.
class PrintToFile : public RecordingServices
{
public:
    explicit PrintToFile(QString file) : file_(std::move(file)) {}

    bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) override
    {
        // Read before the range is overwritten below, so the test sees what the program offered.
        offeredPages = {printer.fromPage(), printer.toPage()};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 4);
        // The base class gives the prepared answer, so the test still decides whether the user
        // accepts.
        return RecordingServices::ShowPrinterDialog(printer, parent);
    }

    std::pair<int, int> offeredPages;

private:
    QString file_;
};
} // namespace

TEST_F(PDFViewNavigationTest, PrintsThePagesTheUserChose)
{
    PrintToFile printing(output.filePath(QStringLiteral("printed.pdf")));
    // Takes over from the fixture's services until the test ends, and is destroyed before the
    // object it refers to.
    ScopedServices printingScope(printing);
    printing.AnswerPrinterDialogWith(true);
    Show(6);

    view->Print->trigger();

    EXPECT_EQ(printing.offeredPages, std::make_pair(1, 6));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(output.filePath(QStringLiteral("printed.pdf"))), QPdfDocument::Error::None);
    // The range 2 to 4 includes both ends, which makes three of the six pages.
    EXPECT_EQ(printed.pageCount(), 3);
}

TEST_F(PDFViewNavigationTest, TheStatusLineNamesTheFileWhichOpensInTheDesktopsViewer)
{
    Show(2);
    const QString file = output.filePath(QStringLiteral("numbered.pdf"));

    view->OpenInViewer->trigger();

    EXPECT_EQ(view->FileName->text(), QDir::toNativeSeparators(file));
    EXPECT_TRUE(view->StatusLine->isVisible());
    // The label has the desktop's separators, the request a file URL. The whole list is compared,
    // so a second call would fail the test.
    EXPECT_EQ(services.Calls(), QStringList{QStringLiteral("OpenURL: ") + QUrl::fromLocalFile(file).toString()});
}

TEST_F(PDFViewNavigationTest, WithoutADesktopViewerTheUserIsTold)
{
    Show(1);
    services.AnswerOpenURLWith(false);
    const QString file = output.filePath(QStringLiteral("numbered.pdf"));

    view->OpenInViewer->trigger();

    EXPECT_EQ(services.Messages(), QStringList{"No PDF viewer is installed on this desktop to open "
                                               + QDir::toNativeSeparators(file) + "."});
}

TEST_F(PDFViewNavigationTest, EscapeAndCtrlWCloseTheWindow)
{
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        Show(2);
        // With the focus on the pages, the key reaches them first, and the window still has to
        // close.
        view->PreviewControl1->setFocus();

        QTest::keySequence(view, key);

        // The window may be hidden or already deleted, so the null check comes first.
        EXPECT_TRUE(view.isNull() || !view->isVisible()) << key.toString().toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// At the window's own width every command shows on the toolbar, none
// hidden behind the toolbar's overflow.
TEST_F(PDFViewNavigationTest, EveryCommandFitsOnTheToolbarAtTheWindowsWidth)
{
    Show(2);
    ASSERT_EQ(view->width(), 800);
    for (QAction* action : view->Toolbar->actions()) {
        if (action->isSeparator())
            continue;
        const QWidget* button = view->Toolbar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
        // A button's geometry is in the toolbar's coordinates, so it compares with rect()
        // directly; one cut off at the edge fails here.
        EXPECT_TRUE(view->Toolbar->rect().contains(button->geometry())) << action->objectName().toStdString();
    }
}
