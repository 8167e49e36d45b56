#pragma once

#include <QWidget>

class QPdfDocument;
class QPdfView;

// Shows an exported PDF file. One window serves every export: a later export
// replaces the file on show while the window is open.
class window_PDFView : public QWidget
{
    Q_OBJECT

public:
    explicit window_PDFView(QWidget* parent = nullptr);

    // Shows the file's pages; they render in the background, after this
    // returns.
    void LoadFile(const QString& file);

    QPdfView* PreviewControl1;
    QPdfDocument* Document;
};

// Shows the file in the open PDF view, or in a new one when none is open,
// and brings the window to the front.
window_PDFView* ShowPDFView(const QString& file);
