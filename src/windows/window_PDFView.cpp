#include "windows/window_PDFView.h"

#include "windows/WindowPlacement.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QVBoxLayout>

window_PDFView::window_PDFView(QWidget* parent)
    : QWidget(parent, Qt::Window),
      PreviewControl1(new QPdfView(this)),
      Document(new QPdfDocument(this))
{
    setWindowTitle(QStringLiteral("PDF View"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A preview left open must not keep the program running once the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(800, 648);

    PreviewControl1->setObjectName(QStringLiteral("PreviewControl1"));
    PreviewControl1->setDocument(Document);
    PreviewControl1->setPageMode(QPdfView::PageMode::MultiPage);
    PreviewControl1->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PreviewControl1);
    PlaceOnMainScreen(*this);
}

void window_PDFView::LoadFile(const QString& file)
{
    // The same path may hold a new export, so the old pages are dropped first.
    Document->close();
    Document->load(file);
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
