#include "browsers/ThumbnailLoader.h"

#include "BrowserFixture.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ThumbnailLoaderTest : public BrowserFixture
{
protected:
    ThumbnailLoader loader { QSize(135, 130) };
    QSignalSpy loaded { &loader, &ThumbnailLoader::loaded };

    /// Waits for `count` results in all.
    bool waitFor(int count)
    {
        return QTest::qWaitFor([&] { return loaded.count() >= count; }, 10000);
    }
};

} // namespace

// A large photo comes decoded at the thumbnail size, through the event loop; asked again it comes at once
// from what was kept, until the file changes.
TEST_F(ThumbnailLoaderTest, DecodesAtThumbnailSizeAndKeepsByPathAndTime)
{
    const QString photo = makePicture(QStringLiteral("photo.jpg"), 3000, 2000);
    loader.request(7, photo);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(loader.pending(), 1);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(loaded[0][0].toInt(), 7);
    const QImage first = loaded[0][1].value<QImage>();
    EXPECT_EQ(first.size(), QSize(135, 130));
    EXPECT_EQ(loader.pending(), 0);

    loader.request(8, photo);
    ASSERT_EQ(loaded.count(), 2); // from the cache, before the call returns
    EXPECT_EQ(loaded[1][1].value<QImage>(), first);

    // A changed file is decoded again.
    makePicture(QStringLiteral("photo.jpg"), 300, 200);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    loader.request(9, photo);
    EXPECT_EQ(loaded.count(), 2);
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(loaded[2][1].value<QImage>().size(), QSize(135, 130));
}

TEST_F(ThumbnailLoaderTest, UnreadablePictureComesWithItsReason)
{
    loader.request(1, makeFile(QStringLiteral("broken.jpg"), "no picture"));
    loader.request(2, path(QStringLiteral("missing.jpg")));
    ASSERT_TRUE(waitFor(2));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(loaded[i][1].value<QImage>().isNull());
        EXPECT_FALSE(loaded[i][2].toString().isEmpty());
    }
}

TEST_F(ThumbnailLoaderTest, CancelledRequestsAreNotReported)
{
    for (int i = 0; i < 20; ++i)
        loader.request(i, makePicture(QStringLiteral("p%1.jpg").arg(i), 800, 600));
    loader.cancel();
    EXPECT_EQ(loader.pending(), 0);
    QTest::qWait(300);
    EXPECT_EQ(loaded.count(), 0);
}
