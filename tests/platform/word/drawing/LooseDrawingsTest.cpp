#include "platform/word/WordAppFixture.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

class LooseDrawingsTest : public WordAppFixture
{
protected:
    /// The question document of the corpus named `name`, opened.
    WordDocument& corpusDocument(const char* name)
    {
        return app.Documents().Open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name));
    }
};

/// The objects of `model`, in story order.
std::vector<const XmlElement*> objectsOf(const DocModel& model)
{
    std::vector<const XmlElement*> found;
    for (int pos = 0; pos < model.size(); ++pos)
        if (model.atom(pos).kind == AtomKind::Object && model.atom(pos).xml)
            found.push_back(model.atom(pos).xml.get());
    return found;
}

/// The elements named `name` at or under `e`, in document order.
std::vector<const XmlElement*> allOf(const XmlElement& e, QStringView name)
{
    std::vector<const XmlElement*> found;
    e.forEach([&](const XmlElement& c) {
        if (c.name == name)
            found.push_back(&c);
    });
    return found;
}

/// The text of the runs at or under `e`.
QString wordsOf(const XmlElement& e)
{
    QString text;
    for (const XmlElement* t : allOf(e, u"w:t"))
        text += t->innerText();
    return text;
}

/// The value of a style property of a VML shape (`width`, `height`), in points.
double styled(const XmlElement& shape, const char* property)
{
    const QRegularExpression value(QStringLiteral("(?:^|;)%1:([-0-9.]+)pt").arg(QLatin1String(property)));
    const QRegularExpressionMatch m = value.match(shape.attribute(u"style"));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

// The wedge drawn from loose floating shapes becomes one VML group of their fallbacks, in hundredths of a point from
// the corner of what they cover (its apex label's top, its left foot): each line's ends are written in the group's
// coordinates, where Word writes them in points of the column and the paragraph they float against, which the group
// does not share, and the polyline and the curve become the shapes of their paths in their frames, which other office
// software draws in a group as Word does; a line keeps its flip.
TEST_F(LooseDrawingsTest, AGatheredFigureDrawsItsLinesCurvesAndPolylinesInTheGroupsCoordinates)
{
    WordDocument& document = corpusDocument("figure-loose-lines.docx");
    WordPlacement::gatherFigures(document.Content());
    const std::vector<const XmlElement*> objects = objectsOf(document.model());
    ASSERT_EQ(objects.size(), 1u) << "one figure";
    const std::vector<const XmlElement*> groups = allOf(*objects.front(), u"v:group");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front()->attribute(u"coordsize"), QStringLiteral("18000,10200"));

    struct Expected
    {
        const char* id;
        const char* attribute;
        const char* value;
    };
    const Expected expected[] = {
        { "直接連接線 1", "from", "0,9200" },
        { "直接連接線 1", "to", "16000,9200" },
        { "直接連接線 2", "from", "2000,1200" },
        { "直接連接線 2", "to", "8000,9200" },
        { "直接連接線 3", "from", "8000,1200" },
        { "直接連接線 3", "to", "14000,9200" },
        { "polyline 9", "path", "m0,4000l0,2000,1500,2000,1500,0e" },
        { "polyline 9", "coordsize", "1500,4000" },
        { "curve 10", "path", "m0,4000c3000,4000,0,0,3000,0e" },
        { "curve 10", "coordsize", "3000,4000" },
    };
    std::map<QString, const XmlElement*> shapes;
    for (const XmlElement& child : groups.front()->children)
        shapes[child.attribute(u"id")] = &child;
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.id) + " " + e.attribute);
        const auto shape = shapes.find(QString::fromUtf8(e.id));
        ASSERT_NE(shape, shapes.end());
        EXPECT_EQ(shape->second->attribute(QString::fromLatin1(e.attribute)), QLatin1String(e.value));
    }
    EXPECT_TRUE(shapes[QStringLiteral("直接連接線 2")]->attribute(u"style").contains(QStringLiteral("flip:y")));
    for (const auto& [id, frame] : { std::pair { "polyline 9", "left:0;top:5200;width:1500;height:4000" },
             std::pair { "curve 10", "left:15000;top:5200;width:3000;height:4000" } }) {
        const XmlElement& shape = *shapes[QString::fromUtf8(id)];
        EXPECT_EQ(shape.name, QStringLiteral("v:shape")) << id;
        EXPECT_TRUE(shape.attribute(u"style").contains(QLatin1String(frame)))
            << shape.attribute(u"style").toStdString();
    }
}

// A drawing canvas prints what Word shows of it wherever the paper is read: a VML Fallback of an older save's labels
// takes the canvas's own; a canvas whose Fallback went with the outside picture it showed becomes the DrawingML group
// of its shapes (its two boxes and the arrow between them) in the canvas's frame, with no alternative left; a Fallback
// showing the canvas's own labels stays as it is.
TEST_F(LooseDrawingsTest, ACanvasPrintsWhatWordShowsOfIt)
{
    struct Case
    {
        const char* file;
        bool alternate; ///< keeps its alternate content
        const char* shown;
        const char* gone;
    };
    const Case cases[] = {
        { "canvas-fallback-older.docx", true, "NEWERA", "OLDERA" },
        { "canvas-fallback-picture.docx", false, "SHOWNA", nullptr },
        { "canvas-floating.docx", true, "CANVASA", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WordDocument& document = corpusDocument(c.file);
        const XmlElement before = *objectsOf(document.model()).front();
        WordPlacement::showCanvasChoices(document.Content());
        const std::vector<const XmlElement*> objects = objectsOf(document.model());
        ASSERT_EQ(objects.size(), 1u);
        const XmlElement& canvas = *objects.front();
        const QString text = wordsOf(canvas);
        EXPECT_TRUE(text.contains(QLatin1String(c.shown))) << text.toStdString();
        if (c.gone) {
            EXPECT_FALSE(text.contains(QLatin1String(c.gone))) << text.toStdString();
        }
        if (c.alternate) {
            ASSERT_EQ(canvas.name, QStringLiteral("mc:AlternateContent"));
            EXPECT_EQ(wordsOf(*canvas.child(u"mc:Fallback")), wordsOf(*canvas.child(u"mc:Choice")));
            if (!c.gone) {
                EXPECT_EQ(canvas, before) << "as it was";
            }
            continue;
        }
        EXPECT_EQ(canvas.name, QStringLiteral("w:drawing"));
        EXPECT_TRUE(allOf(canvas, u"wpc:wpc").empty());
        const std::vector<const XmlElement*> groups = allOf(canvas, u"wpg:wgp");
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(allOf(*groups.front(), u"wps:wsp").size(), 3u);
        const XmlElement* frame = allOf(*groups.front(), u"a:chExt").front();
        const XmlElement* extent = allOf(canvas, u"wp:extent").front();
        EXPECT_EQ(frame->attribute(u"cx"), extent->attribute(u"cx"));
        EXPECT_EQ(frame->attribute(u"cy"), extent->attribute(u"cy"));
        app.ActiveDocument().Close(0);
    }
}

// A drawing canvas standing in line is fitted by its VML Fallback, which Word writes placed against the character
// and the line: its width is the canvas's, 255 points.
TEST_F(LooseDrawingsTest, ACanvasInLineHasTheWidthOfItsFallback)
{
    WordDocument& document = corpusDocument("canvas-in-line.docx");
    const auto widths = WordPlacement::inLineVmlWidths(document.Content());
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_NEAR(widths.front().second, 255.1, 0.1);
}

// A shape floating against the page's margin taller than the room it is given (a binding strip of 85 by 680 points)
// is scaled to that height, keeping its proportions, its DrawingML and its VML alike, its text (Word's 10 points) set
// smaller with it, to no less than 7 points; one that fits, or one floating against the column and the paragraph,
// stays as it is.
TEST_F(LooseDrawingsTest, AShapeDrawnDownThePagesMarginIsScaledToItsRoom)
{
    struct Case
    {
        const char* file;
        double tallest;
        bool scaled;
    };
    const Case cases[] = {
        { "margin-binding-strip.docx", 340, true },
        { "margin-binding-strip.docx", 700, false },
        { "figure-loose-lines.docx", 10, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + std::to_string(c.tallest));
        WordDocument& document = corpusDocument(c.file);
        std::vector<XmlElement> before;
        for (const XmlElement* object : objectsOf(document.model()))
            before.push_back(*object);
        WordPlacement::shrinkPageShapes(document.Content(), c.tallest);
        const std::vector<const XmlElement*> after = objectsOf(document.model());
        ASSERT_EQ(after.size(), before.size());
        if (!c.scaled) {
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_EQ(*after[i], before[i]);
            app.ActiveDocument().Close(0);
            continue;
        }
        const XmlElement* extent = allOf(*after.front(), u"wp:extent").front();
        EXPECT_NEAR(extent->attribute(u"cx").toDouble() / 12700, 42.5, 0.1);
        EXPECT_NEAR(extent->attribute(u"cy").toDouble() / 12700, 340, 0.1);
        const XmlElement* frame = allOf(*after.front(), u"a:ext").front();
        EXPECT_EQ(frame->attribute(u"cy"), extent->attribute(u"cy"));
        const XmlElement* vml = allOf(*after.front(), u"v:shape").front();
        EXPECT_NEAR(styled(*vml, "width"), 42.5, 0.1);
        EXPECT_NEAR(styled(*vml, "height"), 340, 0.1);
        for (const XmlElement* size : allOf(*after.front(), u"w:sz"))
            EXPECT_EQ(size->attribute(u"w:val"), QStringLiteral("14"));
        EXPECT_FALSE(allOf(*after.front(), u"w:sz").empty());
        app.ActiveDocument().Close(0);
    }
}
