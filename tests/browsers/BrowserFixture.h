#pragma once

#include "support/TestContext.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

/// A test context whose application folder is built file by file: resource folders, pictures, documents.
class CheckTree;
class QTreeWidgetItem;
class QWidget;

class BrowserFixture : public TestContext
{
protected:
    /// The tree of that designer name in `page`.
    static CheckTree* tree(const QWidget& page, const char* name);
    /// The first node with this text, or null after a failure.
    static QTreeWidgetItem* node(CheckTree* tree, const QString& text);
    /// The pointer comes to the node's box and clicks it, as the teacher ticks.
    static void tick(CheckTree* tree, const QString& text);
    /// The pointer comes to the node's name and presses it.
    static void pressName(CheckTree* tree, const QString& text);
    /// Texts of the nodes in index order (only the ticked ones with `tickedOnly`), children in brackets.
    static QString shape(const CheckTree* tree, bool tickedOnly = false);
    static void moveTo(CheckTree* tree, const QPoint& pos);

    /// A file at `relative` (folders made); returns its full path.
    QString makeFile(const QString& relative, const QByteArray& bytes = "x");
    /// A JPEG (or, by the name's suffix, a BMP) picture of the given size.
    QString makePicture(const QString& relative, int width = 60, int height = 40);
    /// A Word document of paragraphs.
    QString makeDocument(const QString& relative, const QStringList& paragraphs);
    QString makeFolder(const QString& relative);
    QString path(const QString& relative) const;
};
