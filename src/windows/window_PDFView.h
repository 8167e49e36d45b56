#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QPdfDocument;
class QPdfView;
class QSpinBox;
class QStatusBar;
class QToolBar;

// Shows an exported PDF file. One window serves every export: a later export
// replaces the file on show while the window is open. A toolbar above the
// pages moves through them (also PageUp, PageDown, Home and End), zooms,
// prints and opens the file in the desktop's own viewer, and every command
// stays on it at the window's own width; Escape closes the window. The status line
// names the file. Pages are drawn only as they come into view; a file of
// more than a few hundred pages is shown a page at a time, so that it opens
// as quickly as one of a few.
class window_PDFView : public QWidget
{
    Q_OBJECT

public:
    explicit window_PDFView(QWidget* parent = nullptr);
    ~window_PDFView() override;

    // Shows the file's pages from the first; they render in the background,
    // after this returns.
    void LoadFile(const QString& file);

    // The page in view, counted from 0.
    int CurrentPage() const;
    // Brings the page (counted from 0) into view; a page beyond the file's
    // ends is taken as its first or last.
    void GoToPage(int page);

    QToolBar* Toolbar;
    QAction* FirstPage;
    QAction* PreviousPage;
    QSpinBox* PageNumber;
    QLabel* PageCount;
    QAction* NextPage;
    QAction* LastPage;
    QAction* ZoomIn;
    QAction* ZoomOut;
    QAction* FitWidth;
    QAction* FitPage;
    QAction* Print;
    QAction* OpenInViewer;
    // Escape or Ctrl+W; the window's own close button does the same.
    QAction* CloseWindow;
    QPdfView* PreviewControl1;
    QStatusBar* StatusLine;
    QLabel* FileName;
    QPdfDocument* Document;

private:
    void CreateToolbar();
    QAction* AddAction(const char* name, const char* iconName, const QString& text,
                       const QList<QKeySequence>& shortcuts);
    void ConnectActions();
    void ShowPageNumber();
    void Zoom(double factor);
    double ShownZoom() const;
    void PrintFile();
    void OpenInDesktopViewer();

    QString file_;
};

// Shows the file in the open PDF view, or in a new one when none is open,
// and brings the window to the front.
window_PDFView* ShowPDFView(const QString& file);
