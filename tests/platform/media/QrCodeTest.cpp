#include "platform/media/Picture.h"
#include "platform/media/QrCode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using media::encodeQr;
using media::renderQr;

// The smallest version at level L, then the highest level that keeps it.
TEST(QrCode, SmallestVersionThenHighestLevel)
{
    struct Case
    {
        QString text;
        int version;
        char level;
    };
    const Case cases[] = {
        { QStringLiteral("0123456789"), 1, 'H' }, // 10 digits: even level H of version 1 holds 17
        { QStringLiteral("abcdefghijklmnopq"), 1, 'L' }, // 17 bytes fill version 1 at L
        { QStringLiteral("abcdefghijklmnopqr"), 2, 'Q' }, // 18 bytes: version 2, where Q holds 20
        { QString(2953, u'a'), 40, 'L' }, // the largest symbol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const auto symbol = encodeQr(c.text);
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->version, c.version);
        EXPECT_EQ(symbol->level, c.level);
        EXPECT_EQ(symbol->size, 17 + 4 * c.version);
        EXPECT_EQ(symbol->dark.size(), size_t(symbol->size * symbol->size));
    }
    for (const QString& refused : { QString(), QString(2954, u'a') }) {
        QString error;
        EXPECT_FALSE(encodeQr(refused, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// Stretched into 200 x 200 with a quiet zone of 4 modules: the centre of every module's cell carries the
// module, the border is white, and a barcode reader gets the text back.
TEST(QrCode, DrawnStretchedAndReadBack)
{
    const QString text = QStringLiteral("MA1240305140709,1:3-2,4:5-5");
    const auto symbol = encodeQr(text);
    ASSERT_TRUE(symbol);
    const QImage picture = renderQr(*symbol, QSize(200, 200));
    ASSERT_EQ(picture.size(), QSize(200, 200));
    const int modules = symbol->size + 8;
    for (int y = 0; y < symbol->size; ++y) {
        for (int x = 0; x < symbol->size; ++x) {
            const int px = int((x + 4 + 0.5) * 200 / modules);
            const int py = int((y + 4 + 0.5) * 200 / modules);
            ASSERT_EQ(qGray(picture.pixel(px, py)) < 128, symbol->isDark(x, y)) << x << "," << y;
        }
    }
    const int quiet = 4 * 200 / modules;
    for (int i = 0; i < 200; ++i) {
        for (const QPoint p : { QPoint(i, 0), QPoint(i, 199), QPoint(0, i), QPoint(199, i), QPoint(i, quiet - 1) })
            ASSERT_EQ(qGray(picture.pixel(p)), 255) << p.x() << "," << p.y();
    }

    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(media::writePicture(picture, file, "PNG"));
    QProcess reader;
    reader.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), file });
    ASSERT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), text);
}
