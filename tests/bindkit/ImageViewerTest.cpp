/*
 * Sends drag and drop events straight to an image viewer and checks which data it takes and what
 * it then shows. The fixture builds a shown, enabled viewer; Accepts plays the drag entering it
 * and Drop the release, and the DropObject callback counts the drops and notes their action. A
 * test must have the drag accepted before it drops, since Qt passes a drop on to the widget that
 * took the drag. Picture files live in a temporary folder that goes with the fixture.
 */
#include "bindkit/ImageViewer.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using BindKit::ImageViewer;

namespace {

class ImageViewerDrops : public ::testing::Test
{
protected:
    ImageViewerDrops()
    {
        Viewer.resize(200, 150);
        // The show is needed because the viewer turns on its drops when it first shows, as the
        // last test checks.
        Viewer.show();
        Viewer.setEnabled(true); // as while its row is edited
        Viewer.DropObject = [this](const QMimeData* data, Qt::DropAction action) {
            ++Dropped;
            LastAction = action;
            EXPECT_NE(data, nullptr);
        };
    }

    bool Accepts(const QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Viewer, &enter);
        return enter.isAccepted();
    }

    void Drop(const QMimeData& data)
    {
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Viewer, &drop);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed and its bytes written out when the QFile goes out of scope here.
        return path;
    }

    // The caller owns the result, and the tests put it in a unique_ptr; the events only point to
    // it.
    static QMimeData* FileData(const QString& path)
    {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    }

    static QImage Picture(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture;
    }

    QTemporaryDir Folder;
    ImageViewer Viewer;
    int Dropped = 0;
    Qt::DropAction LastAction = Qt::IgnoreAction;
};

} // namespace

TEST_F(ImageViewerDrops, ADroppedPictureIsShownAndKept)
{
    QMimeData data;
    data.setImageData(Picture(30, 20));
    ASSERT_TRUE(Accepts(data));
    Drop(data);
    EXPECT_EQ(Viewer.Image().size(), QSize(30, 20));
    EXPECT_EQ(Viewer.CurrentImage.size(), QSize(30, 20));
    EXPECT_TRUE(Viewer.HasValue());
    EXPECT_EQ(Dropped, 1);
    EXPECT_EQ(LastAction, Qt::CopyAction);
}

TEST_F(ImageViewerDrops, ADroppedJPEGFileIsOpenedAsAPicture)
{
    const QString path = Folder.filePath("cover.jpg");
    ASSERT_TRUE(Picture(64, 48).save(path, "JPEG"));
    std::unique_ptr<QMimeData> data(FileData(path));
    ASSERT_TRUE(Accepts(*data));
    Drop(*data);
    // Sizes are compared and not pixels, as JPEG does not keep those exactly.
    EXPECT_EQ(Viewer.Image().size(), QSize(64, 48));
    EXPECT_EQ(Viewer.CurrentImage.size(), QSize(64, 48));
    EXPECT_EQ(Dropped, 1);
}

TEST_F(ImageViewerDrops, OnlyPicturesAndJPEGFilesAreTaken)
{
    const QString png = Folder.filePath("cover.png");
    ASSERT_TRUE(Picture(8, 8).save(png, "PNG"));
    std::unique_ptr<QMimeData> pngData(FileData(png));
    std::unique_ptr<QMimeData> textData(FileData(WriteFile("notes.txt", "a note")));
    QMimeData plainText;
    plainText.setText("Emma");
    // A PNG is refused as a file, even though a picture passed as image data is taken.
    EXPECT_FALSE(Accepts(*pngData));
    EXPECT_FALSE(Accepts(*textData));
    EXPECT_FALSE(Accepts(plainText));
}

TEST_F(ImageViewerDrops, AnUnreadableFileLeavesNoPicture)
{
    // An old picture is there first, so the null checks below show that the failed drop cleared
    // it.
    Viewer.SetImage(Picture(5, 5));
    Viewer.CurrentImage = Picture(5, 5);
    // A JPEG cut short after its header: a JPEG file by its type, but no picture.
    const QString whole = Folder.filePath("whole.jpg");
    ASSERT_TRUE(Picture(64, 48).save(whole, "JPEG"));
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    std::unique_ptr<QMimeData> data(FileData(WriteFile("broken.jpg", wholeFile.read(40))));
    // The file is taken by its type; that it holds no picture comes out only at the drop.
    ASSERT_TRUE(Accepts(*data));
    Drop(*data);
    EXPECT_TRUE(Viewer.Image().isNull());
    EXPECT_TRUE(Viewer.CurrentImage.isNull());
    EXPECT_FALSE(Viewer.HasValue());
    // The drop is reported even though no picture came of it.
    EXPECT_EQ(Dropped, 1);
}

TEST(ImageViewerOpening, TakesDropsFromItsFirstShowOn)
{
    ImageViewer viewer;
    EXPECT_FALSE(viewer.acceptDrops());
    viewer.show();
    EXPECT_TRUE(viewer.acceptDrops());
}
