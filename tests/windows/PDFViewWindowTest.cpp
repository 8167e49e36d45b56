#include "reports/ExportAllBooksToPDF.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/window_PDFView.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>

namespace
{
class PDFViewWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<window_PDFView*>(widget))
                widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString Export(const QString& name)
    {
        services.AnswerSaveDialogWith(output.filePath(name));
        return ExportAllBooksToPDF(library.Path(), nullptr);
    }

    RecordingServices services;
    ScopedServices scope{ services };
    TempLibrary library;
    QTemporaryDir output;
};

int OpenPDFViews()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<window_PDFView*>(widget) && widget->isVisible();
    return count;
}

// The page text is black; the view's own background and the blank page are not.
bool ShowsText(QPdfView& view)
{
    const QImage shown = view.viewport()->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 64)
                return true;
    return false;
}
}

TEST_F(PDFViewWindowTest, ExportsShareOneWindowThatShowsTheLatestFile)
{
    {
        window_PDFView empty;
        empty.show();
        ASSERT_FALSE(ShowsText(*empty.PreviewControl1)) << "the view shows dark pixels without a file";
    }

    window_PDFView* first = ShowPDFView(Export(QStringLiteral("first.pdf")));
    for (int number = 1; number <= 40; ++number)
        library.AddBook({ { QStringLiteral("BookName"), QStringLiteral("More %1").arg(number) } });
    window_PDFView* second = ShowPDFView(Export(QStringLiteral("second.pdf")));

    EXPECT_EQ(second, first);
    EXPECT_EQ(OpenPDFViews(), 1);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("PDF View"));
    EXPECT_EQ(second->size(), QSize(800, 648));
    EXPECT_EQ(second->PreviewControl1->geometry(), second->rect());
    // The seed's twelve books fill one page; with forty more the second file has two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second->Document->status() == QPdfDocument::Status::Ready; }));
    EXPECT_EQ(second->Document->pageCount(), 2);
    // Pages render in the background, after the window is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsText(*second->PreviewControl1); }, 10000));
}

TEST_F(PDFViewWindowTest, AClosedWindowIsReplacedByANewOne)
{
    const QString file = Export(QStringLiteral("Tomekeep.pdf"));
    QPointer<window_PDFView> closed = ShowPDFView(file);
    closed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    window_PDFView* reopened = ShowPDFView(file);

    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isVisible());
    EXPECT_EQ(OpenPDFViews(), 1);
}
