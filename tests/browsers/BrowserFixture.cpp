/*
 * Builds test files under the context's application folder and drives CheckTree widgets the way a
 * user does, sending a mouse move to the viewport before each click. File and lookup helpers
 * report failures through non-fatal expectations and still return the path or null, so the calling
 * test can go on to its own checks. shape flattens a tree into one line of text, so a test can
 * compare the whole tree at once.
 */
#include "BrowserFixture.h"

#include "DocWriter.h"
#include "common/TreeGridHelpers.h"
#include "platform/ui/CheckTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidgetItemIterator>

QString BrowserFixture::path(const QString& relative) const { return appDir() + QLatin1Char('/') + relative; }

QString BrowserFixture::makeFolder(const QString& relative)
{
    // mkpath also succeeds when the folder already exists, so a test may make the same folder
    // twice.
    EXPECT_TRUE(QDir().mkpath(path(relative))) << relative.toStdString();
    return path(relative);
}

QString BrowserFixture::makeFile(const QString& relative, const QByteArray& bytes)
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // Both the open and a full-length write are checked; a failed write fails the test, but the
    // path is still returned.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) << relative.toStdString();
    return file;
}

QString BrowserFixture::makePicture(const QString& relative, int width, int height)
{
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // JPEG unless the name ends in .bmp in any case: e.g. A.BMP is saved as BMP, while a.png holds
    // JPEG data under its png name.
    const bool bmp = relative.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    EXPECT_TRUE(image.save(file, bmp ? "BMP" : "JPEG")) << relative.toStdString();
    return file;
}

QString BrowserFixture::makeDocument(const QString& relative, const QStringList& paragraphs)
{
    DocWriter doc;
    for (const QString& paragraph : paragraphs)
        doc.paragraph(paragraph);
    QString error;
    EXPECT_TRUE(doc.save(path(relative), &error)) << error.toStdString();
    return path(relative);
}

CheckTree* BrowserFixture::tree(const QWidget& page, const char* name)
{
    auto* found = page.findChild<CheckTree*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QTreeWidgetItem* BrowserFixture::node(CheckTree* tree, const QString& text)
{
    // The iterator walks every item in pre-order, so the first match in that order wins over later
    // nodes with the same text.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == text)
            return *it;
    }
    ADD_FAILURE() << "no node " << text.toStdString() << " in " << tree->objectName().toStdString();
    return nullptr;
}

void BrowserFixture::moveTo(CheckTree* tree, const QPoint& pos)
{
    QMouseEvent move(
        QEvent::MouseMove, pos, tree->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
}

void BrowserFixture::tick(CheckTree* tree, const QString& text)
{
    QTreeWidgetItem* item = node(tree, text);
    // ASSERT_* returns only from this void helper, not from the calling test, which goes on with
    // the failure recorded.
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    const QRect box = tree->checkBoxRect(item);
    // An empty rectangle means the item has no check box or is not laid out, and a click at its
    // centre would land on nothing.
    ASSERT_FALSE(box.isEmpty()) << text.toStdString();
    moveTo(tree, box.center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
}

void BrowserFixture::pressName(CheckTree* tree, const QString& text)
{
    QTreeWidgetItem* item = node(tree, text);
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    // Twelve pixels to the right of the box lands on the name, so the press reaches the item
    // without toggling its tick.
    const QPoint pos(tree->checkBoxRect(item).right() + 12, row.center().y());
    moveTo(tree, pos);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, pos);
}

namespace {
QString shapeOf(const QTreeWidgetItem* item, bool tickedOnly);

QString shapeOfChildren(const QTreeWidgetItem* parent, bool tickedOnly)
{
    QStringList parts;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QString part = shapeOf(parent->child(i), tickedOnly);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// With tickedOnly, an unticked node is dropped but its ticked descendants move up into its
// parent's list: e.g. an unticked A with ticked children B and C gives "B, C", while a ticked A
// gives "A[B, C]".
QString shapeOf(const QTreeWidgetItem* item, bool tickedOnly)
{
    const QString children = shapeOfChildren(item, tickedOnly);
    if (tickedOnly && !IsNodeChecked(item))
        return children;
    return children.isEmpty() ? item->text(0) : item->text(0) + QLatin1Char('[') + children + QLatin1Char(']');
}
} // namespace

QString BrowserFixture::shape(const CheckTree* tree, bool tickedOnly)
{
    // The invisible root holds the top-level items, so they form the outer comma-separated list
    // without brackets of their own.
    return shapeOfChildren(tree->invisibleRootItem(), tickedOnly);
}
