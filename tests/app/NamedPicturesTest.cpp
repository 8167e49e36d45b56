/*
 * Checks that the picture accessors read PNG files from the resources folder, retry while a file
 * is absent and keep a picture once it has loaded. The folder and the loaded pictures outlast a
 * single test, so the fixture resets the folder and the tests use different accessors.
 */
#include "platform/ui/NamedPictures.h"
#include "platform/files/ResourcesFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {

class NamedPicturesTest : public testing::Test
{
protected:
    // The folder setting is shared by the process; without the reset a later test would look in a
    // temporary folder that is already gone.
    ~NamedPicturesTest() override { SetResourcesFolder(QString()); }
};

QImage Filled(QColor color)
{
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// backicon is left to this test alone: once loaded, a picture stays for the
// rest of the run.
TEST_F(NamedPicturesTest, AbsentPictureIsRetriedThenKeptForTheRun)
{
    QTemporaryDir resources;
    SetResourcesFolder(resources.path());
    const QString file = resources.path() + QStringLiteral("/backicon.png");

    EXPECT_TRUE(backicon().isNull());
    EXPECT_TRUE(backicon().isNull());

    ASSERT_TRUE(Filled(Qt::red).save(file));
    EXPECT_EQ(backicon().pixelColor(0, 0), QColor(Qt::red));

    ASSERT_TRUE(Filled(Qt::green).save(file));
    // The file is green by now, so red can only come from the picture kept in memory.
    EXPECT_EQ(backicon().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(backicon().pixelColor(0, 0), QColor(Qt::red));
}

struct DeliveredPicture
{
    // Serves both as the file name without .png and as the trace label.
    const char* Name;
    QImage (*Accessor)();
    QSize Size;
};

TEST_F(NamedPicturesTest, DeliveredPicturesLoadByTheirNamesWithTransparentCorners)
{
    const QString resources = QStringLiteral(TOMEKEEP_BINARY_DIR "/Resources");
    SetResourcesFolder(resources);
    const DeliveredPicture pictures[]{
        {"DonatePayPal", DonatePayPal, QSize(150, 50)}, {"minusicon", minusicon, QSize(24, 24)},
        {"undoicon", undoicon, QSize(24, 24)},          {"plusicon", plusicon, QSize(24, 24)},
        {"editicon", editicon, QSize(24, 24)},          {"doneicon", doneicon, QSize(24, 24)},
    };
    for (const DeliveredPicture& picture : pictures) {
        SCOPED_TRACE(picture.Name);
        const QImage loaded = picture.Accessor();
        // Two null images compare equal, so this line alone would pass if the file were missing;
        // the size check below rules that out.
        EXPECT_EQ(loaded, QImage(resources + u'/' + QLatin1String(picture.Name) + QStringLiteral(".png")));
        EXPECT_EQ(loaded.size(), picture.Size);
        EXPECT_TRUE(loaded.hasAlphaChannel());
        EXPECT_EQ(loaded.pixelColor(0, 0).alpha(), 0);
    }
}

} // namespace
