#include "windows/window_PDFView.h"

#include "platform/ui/Services.h"
#include "windows/PDFPrinting.h"
#include "windows/WindowPlacement.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Up to this many pages, the pages follow one another in one scroll; a
// longer file is shown a page at a time. For a continuous scroll the view
// first measures every page (about a third of a millisecond each), which
// would hold a report of thousands of pages back for seconds.
constexpr int MostContinuousPages = 300;

constexpr double ZoomStep = 1.25;
constexpr double SmallestZoom = 0.1;
constexpr double LargestZoom = 8.0;

} // namespace

window_PDFView::window_PDFView(QWidget* parent)
    : QWidget(parent, Qt::Window), Toolbar(new QToolBar(this)), PreviewControl1(new QPdfView(this)),
      StatusLine(new QStatusBar(this)), FileName(new QLabel(StatusLine)), Document(new QPdfDocument(this))
{
    setWindowTitle(QStringLiteral("PDF View"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A preview left open must not keep the program running once the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(800, 648);

    CreateToolbar();
    PreviewControl1->setObjectName(QStringLiteral("PreviewControl1"));
    PreviewControl1->setDocument(Document);
    PreviewControl1->setPageMode(QPdfView::PageMode::MultiPage);
    PreviewControl1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setSizeGripEnabled(false);
    FileName->setObjectName(QStringLiteral("FileName"));
    FileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusLine->addWidget(FileName, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar);
    layout->addWidget(PreviewControl1, 1);
    layout->addWidget(StatusLine);
    ConnectActions();
    PlaceOnMainScreen(*this);
}

// The document closes as it is deleted, after the toolbar, and tells of its
// pages gone: the toolbar must not hear of it then.
window_PDFView::~window_PDFView()
{
    Document->disconnect(this);
}

void window_PDFView::CreateToolbar()
{
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setFloatable(false);
    Toolbar->setMovable(false);
    // Home and End are only shortcuts: the toolbar keeps to the buttons a
    // mouse needs.
    FirstPage = AddAction("FirstPage", "go-first", QStringLiteral("First Page"), {QKeySequence(Qt::Key_Home)});
    LastPage = AddAction("LastPage", "go-last", QStringLiteral("Last Page"), {QKeySequence(Qt::Key_End)});
    PreviousPage = AddAction("PreviousPage", "go-previous", QStringLiteral("Previous"), {QKeySequence(Qt::Key_PageUp)});
    Toolbar->addAction(PreviousPage);
    PageNumber = new QSpinBox(Toolbar);
    PageNumber->setObjectName(QStringLiteral("PageNumber"));
    PageNumber->setPrefix(QStringLiteral("Page "));
    PageNumber->setRange(0, 0);
    // The page is gone to once the number is complete, not at each digit.
    PageNumber->setKeyboardTracking(false);
    PageNumber->setToolTip(QStringLiteral("Go to page"));
    Toolbar->addWidget(PageNumber);
    PageCount = new QLabel(Toolbar);
    PageCount->setObjectName(QStringLiteral("PageCount"));
    PageCount->setContentsMargins(4, 0, 4, 0);
    Toolbar->addWidget(PageCount);
    NextPage = AddAction("NextPage", "go-next", QStringLiteral("Next"), {QKeySequence(Qt::Key_PageDown)});
    Toolbar->addAction(NextPage);
    Toolbar->addSeparator();
    ZoomIn = AddAction("ZoomIn", "zoom-in", QStringLiteral("Zoom In"), QKeySequence::keyBindings(QKeySequence::ZoomIn));
    ZoomOut =
        AddAction("ZoomOut", "zoom-out", QStringLiteral("Zoom Out"), QKeySequence::keyBindings(QKeySequence::ZoomOut));
    FitWidth = AddAction("FitWidth", "zoom-fit-width", QStringLiteral("Fit Width"), {});
    FitPage = AddAction("FitPage", "zoom-fit-best", QStringLiteral("Fit Page"), {});
    Toolbar->addActions({ZoomIn, ZoomOut, FitWidth, FitPage});
    Toolbar->addSeparator();
    Print =
        AddAction("Print", "document-print", QStringLiteral("Print…"), QKeySequence::keyBindings(QKeySequence::Print));
    OpenInViewer = AddAction("OpenInViewer", "document-open", QStringLiteral("Open in the desktop's viewer"), {});
    Toolbar->addActions({Print, OpenInViewer});
    CloseWindow = AddAction("CloseWindow", "window-close", QStringLiteral("Close"),
                            {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    ShowPageNumber();
}

// Every action is the window's, so its shortcut works wherever the focus is
// in the window; the tooltip names the shortcut. The toolbar shows the
// desktop's icon for the action, or its text where the desktop has none.
QAction* window_PDFView::AddAction(const char* name, const char* iconName, const QString& text,
                                   const QList<QKeySequence>& shortcuts)
{
    auto* action = new QAction(QIcon::fromTheme(QString::fromLatin1(iconName)), text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(shortcuts);
    if (!shortcuts.isEmpty())
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QString(text).remove(u'…'),
                                                         shortcuts.first().toString(QKeySequence::NativeText)));
    addAction(action);
    return action;
}

void window_PDFView::ConnectActions()
{
    connect(FirstPage, &QAction::triggered, this, [this] { GoToPage(0); });
    connect(LastPage, &QAction::triggered, this, [this] { GoToPage(Document->pageCount() - 1); });
    connect(PreviousPage, &QAction::triggered, this, [this] { GoToPage(CurrentPage() - 1); });
    connect(NextPage, &QAction::triggered, this, [this] { GoToPage(CurrentPage() + 1); });
    connect(PageNumber, &QSpinBox::valueChanged, this, [this](int number) { GoToPage(number - 1); });
    connect(ZoomIn, &QAction::triggered, this, [this] { Zoom(ShownZoom() * ZoomStep); });
    connect(ZoomOut, &QAction::triggered, this, [this] { Zoom(ShownZoom() / ZoomStep); });
    connect(FitWidth, &QAction::triggered, this,
            [this] { PreviewControl1->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(FitPage, &QAction::triggered, this,
            [this] { PreviewControl1->setZoomMode(QPdfView::ZoomMode::FitInView); });
    connect(Print, &QAction::triggered, this, &window_PDFView::PrintFile);
    connect(OpenInViewer, &QAction::triggered, this, &window_PDFView::OpenInDesktopViewer);
    connect(CloseWindow, &QAction::triggered, this, &QWidget::close);
    connect(PreviewControl1->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &window_PDFView::ShowPageNumber);
    connect(Document, &QPdfDocument::pageCountChanged, this, &window_PDFView::ShowPageNumber);
}

void window_PDFView::LoadFile(const QString& file)
{
    file_ = file;
    // The same path may hold a new export, so the old pages are dropped first.
    Document->close();
    PreviewControl1->setPageMode(QPdfView::PageMode::SinglePage);
    Document->load(file);
    if (Document->pageCount() <= MostContinuousPages)
        PreviewControl1->setPageMode(QPdfView::PageMode::MultiPage);
    FileName->setText(QDir::toNativeSeparators(file));
    GoToPage(0);
    ShowPageNumber();
}

int window_PDFView::CurrentPage() const
{
    return PreviewControl1->pageNavigator()->currentPage();
}

void window_PDFView::GoToPage(int page)
{
    const int pages = Document->pageCount();
    if (pages == 0)
        return;
    PreviewControl1->pageNavigator()->jump(std::clamp(page, 0, pages - 1), {}, PreviewControl1->zoomFactor());
}

// "Page N" of "of M"; the number can be typed over to go to a page.
void window_PDFView::ShowPageNumber()
{
    const int pages = Document->pageCount();
    const QSignalBlocker quiet(PageNumber);
    PageNumber->setRange(pages > 0 ? 1 : 0, pages);
    PageNumber->setValue(pages > 0 ? CurrentPage() + 1 : 0);
    PageNumber->setEnabled(pages > 0);
    PageCount->setText(QStringLiteral("of %1").arg(pages));
    for (QAction* action : {FirstPage, PreviousPage})
        action->setEnabled(pages > 0 && CurrentPage() > 0);
    for (QAction* action : {NextPage, LastPage})
        action->setEnabled(CurrentPage() < pages - 1);
}

void window_PDFView::Zoom(double factor)
{
    PreviewControl1->setZoomMode(QPdfView::ZoomMode::Custom);
    PreviewControl1->setZoomFactor(std::clamp(factor, SmallestZoom, LargestZoom));
}

// The zoom the pages are shown at. In the fitting modes the view keeps its
// last set factor, not the one it fits with; that one is worked out as the
// view does: the viewport, less the document's margins, over the page's size
// at the screen's resolution.
double window_PDFView::ShownZoom() const
{
    const QPdfView::ZoomMode mode = PreviewControl1->zoomMode();
    const QSizeF page = Document->pagePointSize(CurrentPage()) * (logicalDpiX() / 72.0);
    if (mode == QPdfView::ZoomMode::Custom || page.isEmpty())
        return PreviewControl1->zoomFactor();
    const QMargins margins = PreviewControl1->documentMargins();
    const QSize room = PreviewControl1->viewport()->size().shrunkBy(margins);
    const double widthZoom = room.width() / page.width();
    if (mode == QPdfView::ZoomMode::FitToWidth)
        return widthZoom;
    return std::min(widthZoom, room.height() / page.height());
}

void window_PDFView::PrintFile()
{
    if (Document->pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(file_).fileName());
    printer.setFromTo(1, Document->pageCount());
    if (CurrentServices().ShowPrinterDialog(printer, this))
        PrintPDF(*Document, printer);
}

void window_PDFView::OpenInDesktopViewer()
{
    if (file_.isEmpty() || CurrentServices().OpenURL(QUrl::fromLocalFile(file_).toString()))
        return;
    CurrentServices().MessageBox(
        QStringLiteral("No PDF viewer is installed on this desktop to open %1.").arg(QDir::toNativeSeparators(file_)));
}

window_PDFView* ShowPDFView(const QString& file)
{
    static QPointer<window_PDFView> window;
    if (!window)
        window = new window_PDFView;
    window->LoadFile(file);
    ShowInFront(*window);
    return window;
}
