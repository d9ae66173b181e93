#include "platform/media/Picture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A JPEG written at quality 100 reads back with its size and nearly its pixels; a missing file and a file that
// is no picture read as null with a reason.
TEST(Picture, WriteAndRead)
{
    QTemporaryDir dir;
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 10; x < 30; ++x)
        for (int y = 5; y < 20; ++y)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
    QString error;
    ASSERT_TRUE(media::writePicture(image, jpeg, "JPEG", 100, &error)) << error.toStdString();
    const QImage back = media::readPicture(jpeg, &error);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    EXPECT_EQ(back.size(), image.size());
    EXPECT_LT(qGray(back.pixel(20, 10)), 20);
    EXPECT_GT(qGray(back.pixel(50, 30)), 235);

    const QString junk = dir.filePath(QStringLiteral("b.jpg"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    for (const QString& path : { dir.filePath(QStringLiteral("missing.jpg")), junk }) {
        error.clear();
        EXPECT_TRUE(media::readPicture(path, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(media::writePicture(image, dir.filePath(QStringLiteral("no/such/folder/c.jpg")), "JPEG", 100, &error));
}
