#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"
#include "paper/answers/AnswerFixture.h"

#include "common/NarrowTables.h"
#include "common/UnplacedObjects.h"
#include "paper/PaperPreamble.h"
#include "paper/answers/DetailedAnswerPaper.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

/// A question document of the corpus standing in for a mathematics question, and the words it prints: the word its
/// stem begins with and the word its floating object or frame holds.
struct StandIn
{
    const char* fixture;
    const char* stem;
    const char* floating; ///< null: the stem is the whole check
};

const StandIn kStandIns[] = {
    { "placement-box-margin.docx", "STEMMARGIN", "FLOATMARGIN" },
    { "placement-box-page.docx", "STEMPAGE", "FLOATPAGE" },
    { "placement-vml-page.docx", "STEMVML", "FLOATVML" },
    { "placement-frame-page.docx", "STEMFRAME", "FRAMEPAGE" },
    { "layout-frame.docx", "提示：先算個位。", nullptr },
};

/// Papers of the sample installation whose mathematics questions are stood in for by the corpus' question documents
/// with floating objects and frames, the choice and true/false questions in a row.
class QuestionPlacementTest : public AnswerFixture
{
protected:
    void SetUp() override
    {
        AnswerFixture::SetUp();
        copyMathDocuments();
        m_chosen = selection(QStringLiteral("MA"), 3, QStringLiteral("2"));
        m_standing = choiceAndTrueFalse(m_chosen);
        ASSERT_GE(m_standing.size(), qsizetype(std::size(kStandIns)));
        for (size_t i = 0; i < std::size(kStandIns); ++i)
            standIn(m_chosen, m_standing[qsizetype(i)],
                QStringLiteral("docx-corpus/") + QString::fromLatin1(kStandIns[i].fixture));
    }

    QuestionPaperResult buildPaper(const char* kind, const char* layout)
    {
        QuestionPaperRequest r
            = request(m_chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        return build(r);
    }

    Selection m_chosen;
    QStringList m_standing; ///< the choice and true/false questions, in paper order
};

/// True when the run content stands apart from the text: a DrawingML anchor, or a VML shape placed absolutely.
bool floats(const XmlElement& object)
{
    bool found = false;
    object.forEach([&](const XmlElement& e) {
        found = found || e.name == u"wp:anchor"
            || (e.name.startsWith(u"v:") && e.attribute(u"style").contains(QStringLiteral("position:absolute")));
    });
    return found;
}

/// The objects of a document whose text holds `word`.
std::vector<const XmlElement*> objectsHolding(const DocModel& model, const QString& word)
{
    std::vector<const XmlElement*> found;
    for (int pos = 0; pos < model.size(); ++pos) {
        const Atom& a = model.atom(pos);
        if (a.kind == AtomKind::Object && a.xml && a.xml->innerText().contains(word))
            found.push_back(a.xml.get());
    }
    return found;
}

/// The position of the first object of `model` whose text holds `word`, or the model's size where none does.
int objectHolding(const DocModel& model, QStringView word)
{
    int pos = 0;
    while (pos < model.size()
        && !(model.atom(pos).kind == AtomKind::Object && model.atom(pos).xml->innerText().contains(word)))
        ++pos;
    return pos;
}

/// The first VML shape (v:shape) the object at `pos` of `model` draws, or null.
const XmlElement* vmlShapeAt(const DocModel& model, int pos)
{
    const XmlElement* shape = nullptr;
    model.atom(pos).xml->forEach([&](const XmlElement& e) { shape = shape || e.name != u"v:shape" ? shape : &e; });
    return shape;
}

/// The width and height a VML shape's style writes in points, by name.
std::map<QString, double> sidesOf(const XmlElement& shape)
{
    static const QRegularExpression side(QStringLiteral("(?:^|;)(width|height):([0-9.]+)pt"));
    std::map<QString, double> sides;
    for (auto m = side.globalMatch(shape.attribute(u"style")); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        sides[found.captured(1)] = found.captured(2).toDouble();
    }
    return sides;
}

} // namespace

// On every paper that prints the question, with and without answers, in one column and two: a frame other than a
// drop cap is a paragraph of its question, a floating text box stands in line in its paragraph, and the question's
// number stands at its first paragraph, the frame's text included.
TEST_F(QuestionPlacementTest, FloatingObjectsAndFramesStandInTheirQuestion)
{
    for (const char* kind : { "1", "2" }) {
        for (const char* layout : { "1", "2" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            const QuestionPaperResult result = buildPaper(kind, layout);
            ASSERT_TRUE(result.complete);
            PaperReader paper(result.PaperFile);
            const DocModel& model = paper.document().model();
            for (size_t i = 0; i < std::size(kStandIns); ++i) {
                const QString no = m_standing[qsizetype(i)];
                SCOPED_TRACE(kStandIns[i].fixture);
                const auto question = model.bookmark(QStringLiteral("Q") + no);
                ASSERT_TRUE(question);
                for (int pos = question->start; pos < question->end; ++pos) {
                    const Atom& a = model.atom(pos);
                    if (a.kind == AtomKind::Object) {
                        EXPECT_FALSE(floats(*a.xml)) << a.xml->name.toStdString();
                    }
                }
                for (int mark : model.paragraphMarks(question->start, question->end))
                    EXPECT_FALSE(Props::get(model.atom(mark).mark->pPr, u"w:framePr"));
                const int first = paper.paragraphOf(QStringLiteral("Q") + no);
                ASSERT_GE(first, 0);
                const PaperReader::Paragraph& numbered = paper.paragraphs()[size_t(first)];
                EXPECT_FALSE(numbered.number.isEmpty());
                EXPECT_TRUE(numbered.text.contains(QString::fromUtf8(kStandIns[i].stem)))
                    << numbered.text.toStdString();
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// LibreOffice prints the students' paper of two columns with each floating text and frame in its own question: in
// its question's column, after its number's line and before the next question's, over no other word and inside the
// page; a question that opens with a frame prints its text at its number's line and the next paragraph at the
// column's width.
TEST_F(QuestionPlacementTest, LibreOfficePrintsFloatingTextInItsQuestionsPlace)
{
    const QuestionPaperResult result = buildPaper("1", "2");
    ASSERT_TRUE(result.complete);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ result.PaperFile }, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(result.PaperFile, out));
    ASSERT_FALSE(pages.isEmpty());
    // No word prints over another or off the page, the floating texts among them.
    for (const PrintedWords::Page& page : pages) {
        for (const QString& misprint : PrintedWords::misprints(page))
            ADD_FAILURE() << misprint.toStdString();
    }

    struct Word : PrintedWords::Word
    {
        qsizetype page = 0;
    };
    std::vector<Word> words;
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const PrintedWords::Word& w : pages[page].words)
            words.push_back({ w, page });
    const double pageWidth = pages.first().width;
    ASSERT_FALSE(words.empty());
    const auto find = [&](const QString& text) {
        return std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text.startsWith(text); });
    };
    const auto column = [&](const Word& w) { return (w.left + w.right) / 2 < pageWidth / 2 ? 0 : 1; };
    // Where a word stands in reading order: its page, its column, its line.
    const auto place = [&](const Word& w) { return std::tuple { w.page, column(w), w.top }; };

    for (size_t i = 0; i < std::size(kStandIns); ++i) {
        const StandIn& s = kStandIns[i];
        SCOPED_TRACE(s.fixture);
        const auto stem = find(QString::fromUtf8(s.stem));
        ASSERT_NE(stem, words.end());
        const auto number = std::find_if(std::make_reverse_iterator(stem), words.rend(), [&](const Word& w) {
            return w.text.endsWith(QLatin1Char('.')) && w.page == stem->page && std::abs(w.top - stem->top) < 3;
        });
        ASSERT_NE(number, words.rend()) << "the stem stands on its number's line";
        EXPECT_LT(number->right, stem->left + 1);
        if (!s.floating)
            continue;
        const auto floating = find(QString::fromUtf8(s.floating));
        ASSERT_NE(floating, words.end());
        EXPECT_GT(place(*floating), place(*stem));
        if (i + 1 < std::size(kStandIns)) {
            const auto next = find(QString::fromUtf8(kStandIns[i + 1].stem));
            ASSERT_NE(next, words.end());
            EXPECT_LT(place(*floating), place(*next));
        }
        const double left = column(*floating) == 0 ? 0 : pageWidth / 2;
        EXPECT_GE(floating->left, left);
        EXPECT_LE(floating->right, left + pageWidth / 2);
    }
    // The stem after a frame that opens its question is at the column's width, not a strip beside the frame.
    const auto hint = find(QStringLiteral("提示：先算個位。"));
    ASSERT_NE(hint, words.end());
    const auto stem = std::find_if(hint, words.end(), [](const Word& w) { return w.text == u"QUESTION"; });
    ASSERT_NE(stem, words.end());
    const auto sum
        = std::find_if(stem, words.end(), [](const Word& w) { return w.text.contains(QStringLiteral("33")); });
    ASSERT_NE(sum, words.end());
    EXPECT_LT(std::abs(sum->top - stem->top), 3) << "the stem's words stand on one line";
}

namespace {

/// A question document standing in for question 2 of a paper, and the words of what it places by measure (with the
/// choices that follow it), each a word of its own.
struct FloatingCase
{
    const char* fixture;
    const char* stem;
    std::vector<const char*> words;
    /// Two words a figure draws side by side, the first left of the second, or null: the Latin words of its labels,
    /// which print whole where the figure is narrowed, white on their rectangles' fill as their style colours them.
    std::pair<const char*, const char*> sideBySide = { nullptr, nullptr };
    /// A word of the last box of a group standing in a paragraph of its own and the first word of the text after
    /// it, or null: in vertical text Word runs that text on down the box's line, beneath the group.
    std::pair<const char*, const char*> beneath = { nullptr, nullptr };
};

const FloatingCase kFloatingCases[] = {
    { "placement-table-margin.docx", "STEMTABLE", { "FLOATTAB", "TABCELL" } },
    { "placement-box-margin.docx", "STEMMARGIN", { "FLOATMARGIN" } },
    { "placement-box-table.docx", "STEMBOXTABLE", { "BOXTABLE", "BOXCELL", "(1)CHOICEONE" } },
    { "placement-group.docx", "STEMGROUP", { "GROUPONE", "GROUPTWO" }, {}, { "GROUPTWO", "(1)" } },
    { "placement-box-numbered.docx", "STEMNUMBERED", { "ITEMONE", "NUMBOX", "ITEMTWO" } },
    { "placement-figure.docx", "STEMFIGURE", {}, { "FIGA", "FIGB" } },
};

/// What floats in an answer and an explanation, on the detailed answer paper, which prints the answers.
const FloatingCase kAnswerCase = { "placement-answer-parts.docx", "ANSWERTEXT", { "FLOATANSWER", "FLOATREASON" } };
/// A figure drawn in an answer, below its text.
const FloatingCase kAnswerFigure
    = { "placement-figure-answer.docx", "ANSWERFIGURE", { "ANSA", "ANSB" }, { "ANSA", "ANSB" } };

/// One printed paper: a floating case in a layout, on the students' paper or the detailed answer paper.
struct PrintedCase
{
    const FloatingCase* floating;
    const char* layout;
    bool answers = false;
    QString file;
};

using PrintedWords::PlacedWord;

} // namespace

// LibreOffice prints what floats in a question (a floating table anchored to the margin at the right, a text box, a
// text box holding a table followed by the choices, a group of two text boxes, a text box in a numbered list) in its
// question's place in every layout, horizontal and vertical, in one column and two, as what floats in an answer and an
// explanation does on the detailed answer paper: every word of it after question 2's number and before question 3's,
// over no other word and inside the page; in the horizontal layouts no word of the question stands left of its number.
TEST_F(QuestionPlacementTest, LibreOfficePrintsWhatFloatsInItsQuestionsPlaceInEveryLayout)
{
    std::vector<PrintedCase> cases;
    for (const char* layout : { "1", "2", "4", "5" })
        for (const FloatingCase& floating : kFloatingCases)
            cases.push_back({ &floating, layout, false, {} });
    cases.push_back({ &kAnswerCase, "2", true, {} });
    for (const char* layout : { "2", "5" })
        cases.push_back({ &kAnswerFigure, layout, true, {} });

    const QString folder = m_root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    for (PrintedCase& c : cases) {
        SCOPED_TRACE(std::string(c.floating->fixture) + " layout " + c.layout);
        standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/") + QString::fromLatin1(c.floating->fixture));
        QString built;
        if (c.answers) {
            AnswerPaperRequest r = answerRequest(m_chosen, QStringLiteral("MA"), QString::fromLatin1(c.layout));
            r.range.QuesDocPath = mathDocuments();
            const AnswerPaperResult result = buildAnswers<DetailedAnswerPaper>(r);
            ASSERT_TRUE(result.complete);
            built = m_outputName;
        } else {
            const QuestionPaperResult result = buildPaper("1", c.layout);
            ASSERT_TRUE(result.complete);
            built = result.PaperFile;
        }
        c.file = folder + QStringLiteral("/case%1.docx").arg(files.size() + 1);
        ASSERT_TRUE(QFile::copy(built, c.file));
        files << c.file;
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    // Each case is checked on its own: a case that fails leaves the others checked.
    const auto check = [&](const PrintedCase& c) {
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(c.file, out));
        ASSERT_FALSE(pages.isEmpty());
        for (const PrintedWords::Page& page : pages) {
            for (const QString& misprint : PrintedWords::misprints(page))
                ADD_FAILURE() << misprint.toStdString();
        }
        const QString layout = QString::fromLatin1(c.layout);
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height,
            layout == u"4" || layout == u"5", PaperPreamble::isTwoColumn(layout) };
        const auto before = [&](const PlacedWord& a, const PlacedWord& b) {
            return order.before(a.first, a.second, b.first, b.second);
        };
        const std::vector<PlacedWord> words = PrintedWords::placed(pages);
        // Question 2's stem (or answer): the last word of it (question 1 may print the same document).
        auto stem2 = words.end();
        for (auto it = words.begin(); it != words.end(); ++it)
            if (it->second.text == QLatin1String(c.floating->stem))
                stem2 = it;
        ASSERT_NE(stem2, words.end());
        // A number: the word "N." (horizontal) or the full-width numeral (vertical).
        const auto isNumber = [&](const PlacedWord& w, int n) {
            return w.second.text.endsWith(
                order.vertical ? QString(QChar(u'０' + n)) : QString::number(n) + QLatin1Char('.'));
        };
        // Question 2's number reads last before its stem, question 3's first after it.
        auto number2 = words.end();
        auto number3 = words.end();
        for (auto it = words.begin(); it != words.end(); ++it) {
            if (isNumber(*it, 2) && before(*it, *stem2) && (number2 == words.end() || before(*number2, *it)))
                number2 = it;
            if (isNumber(*it, 3) && before(*stem2, *it) && (number3 == words.end() || before(*it, *number3)))
                number3 = it;
        }
        ASSERT_NE(number2, words.end()) << "question 2's number";
        ASSERT_NE(number3, words.end()) << "question 3's number";
        // Each word, the first after question 2's number (question 1 may print it too), before question 3's.
        for (const char* text : c.floating->words) {
            const auto w = std::find_if(words.begin(), words.end(), [&](const PlacedWord& word) {
                return word.second.text == QLatin1String(text) && before(*number2, word);
            });
            ASSERT_NE(w, words.end()) << text << " is printed after question 2's number";
            EXPECT_TRUE(before(*w, *number3)) << text << " before question 3's number";
        }
        // A figure's words stand where it draws them: side by side, in one column. (In the vertical layouts the
        // characters of the choices read first.)
        if (const auto [first, second] = c.floating->sideBySide; first && !order.vertical) {
            const auto find = [&](const char* text) {
                return std::find_if(words.begin(), words.end(), [&](const PlacedWord& word) {
                    return word.second.text == QString::fromUtf8(text) && before(*number2, word);
                });
            };
            const auto left = find(first);
            const auto right = find(second);
            ASSERT_NE(left, words.end());
            ASSERT_NE(right, words.end());
            EXPECT_EQ(left->first, right->first) << "on one page";
            EXPECT_LT(left->second.right, right->second.left) << first << " left of " << second;
            EXPECT_NEAR(left->second.top, right->second.top, 3) << first << " beside " << second;
            EXPECT_EQ(order.column(left->second), order.column(right->second));
            EXPECT_TRUE(before(*left, *number3) && before(*right, *number3)) << "before question 3's number";
        }
        // A figure's labels print in the colour their rectangles' style gives their text, light 1 (white) on the
        // accent fill: light ink and no dark in their words' boxes. (Read at 144 dots an inch.)
        if (const auto [first, second] = c.floating->sideBySide; first) {
            std::map<qsizetype, QImage> drawn;
            for (const char* text : { first, second }) {
                const auto label = std::find_if(words.begin(), words.end(), [&](const PlacedWord& word) {
                    return word.second.text == QLatin1String(text) && before(*number2, word);
                });
                ASSERT_NE(label, words.end()) << text;
                QImage& page = drawn[label->first];
                if (page.isNull())
                    page = PrintedWords::pagePixels(
                        LibreOffice::convertedPath(c.file, out), int(label->first + 1), m_root.path(), 144);
                ASSERT_FALSE(page.isNull());
                const PrintedWords::Word& w = label->second;
                const QRect box = QRectF(w.left * 2, w.top * 2, (w.right - w.left) * 2, (w.bottom - w.top) * 2)
                                      .toAlignedRect()
                                      .intersected(page.rect());
                int light = 0;
                int dark = 0;
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const QColor pixel = page.pixelColor(x, y);
                        light += pixel.lightness() > 200;
                        dark += pixel.red() < 80 && pixel.green() < 80 && pixel.blue() < 80;
                    }
                }
                EXPECT_GT(light, 10) << text << " in light ink";
                EXPECT_EQ(dark, 0) << text << " without dark ink";
            }
        }
        // The text after a group starts beneath its last box, on the box's line, less than 60 points down from the
        // box's word: the rest of the box (the line under its word, its inset) and a line or two of text. No blank
        // band runs down the page beneath the group.
        if (const auto [box, next] = c.floating->beneath; box && order.vertical) {
            const auto last = std::find_if(words.begin(), words.end(), [&](const PlacedWord& word) {
                return word.second.text == QLatin1String(box) && before(*number2, word);
            });
            ASSERT_NE(last, words.end()) << box << " is printed";
            std::optional<PrintedWords::Word> following;
            for (const auto& [page, word] : words) {
                if (page == last->first && word.text == QLatin1String(next) && word.left < last->second.right
                    && word.right > last->second.left && word.top >= last->second.bottom
                    && (!following || word.top < following->top))
                    following = word;
            }
            ASSERT_TRUE(following) << next << " beneath " << box;
            EXPECT_LT(following->top - last->second.bottom, 60)
                << next << " within a line or two of " << box << "'s box";
        }
        // In the horizontal layouts, the words between the two numbers, question 3's line aside (its bracket stands
        // before its number). A vertical line justifies its number's blanks along with its words, so there a number
        // may stand further down than the question's later lines begin.
        if (order.vertical)
            return;
        const double numberIndent = order.indent(number2->second);
        for (auto it = words.begin(); it != words.end(); ++it) {
            if (before(*number2, *it) && before(*it, *number3) && !order.sameLine(it->second, number3->second)) {
                EXPECT_GE(order.indent(it->second), numberIndent - 1)
                    << it->second.text.toStdString() << " before question 2's number across the lines";
            }
        }
    };
    for (const PrintedCase& c : cases) {
        SCOPED_TRACE(std::string(c.floating->fixture) + " layout " + c.layout + (c.answers ? " detailed answers" : ""));
        check(c);
    }
}

// The answer papers set what floats in an answer or an explanation in line as the question paper sets a question's,
// a text box and a line that gives its ends rather than a size alike: nothing is said.
TEST_F(QuestionPlacementTest, AnswersAndExplanationsFloatInLineOnTheAnswerPapers)
{
    const QString no = m_standing[1];
    standIn(m_chosen, no, QStringLiteral("docx-corpus/placement-answer-parts.docx"));
    const std::optional<QString> notice
        = UnplacedObjects::notice(PaperFixture::documentOf(m_chosen, no), no, QStringLiteral("題目"));
    EXPECT_FALSE(notice) << notice.value_or(QString()).toStdString();

    for (const char* layout : { "1", "2" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        AnswerPaperRequest r = answerRequest(m_chosen, QStringLiteral("MA"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        ASSERT_TRUE(buildAnswers<DetailedAnswerPaper>(r).complete);
        PaperReader paper(m_outputName);
        for (const char* word : { "FLOATANSWER", "FLOATREASON" }) {
            const auto objects = objectsHolding(paper.document().model(), QString::fromLatin1(word));
            ASSERT_FALSE(objects.empty()) << word;
            for (const XmlElement* object : objects)
                EXPECT_FALSE(floats(*object)) << word;
        }
    }
}

// A frame Word 2003 drew round a form, as large as a page's text, stands in line within its column in every layout,
// keeping its proportions: in the vertical papers it keeps its shape, so its height runs along the column and its
// width across the page's lines.
TEST_F(QuestionPlacementTest, AFrameRoundAFormFitsItsColumnInEveryLayout)
{
    standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/vertical-vml-frame.docx"));
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper("1", layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const XmlElement* frame = nullptr;
        for (const XmlElement* object : objectsHolding(paper.document().model(), QString()))
            frame = frame ? frame : object->child(u"v:rect");
        ASSERT_TRUE(frame);
        const QString style = frame->attribute(u"style");
        EXPECT_FALSE(style.contains(QStringLiteral("position:absolute"))) << style.toStdString();
        std::map<QString, double> sides = sidesOf(*frame);
        ASSERT_EQ(sides.size(), 2u) << style.toStdString();
        EXPECT_NEAR(sides[QStringLiteral("width")] / sides[QStringLiteral("height")], 450.0 / 585, 0.01);
        const bool vertical = layout == std::string("4") || layout == std::string("5");
        WordPageSetup page = paper.document().Range(0, 0).PageSetup();
        const double along = vertical ? sides[QStringLiteral("height")] : sides[QStringLiteral("width")];
        EXPECT_LE(along, page.TextColumns().Width() + 1) << style.toStdString();
        if (vertical) {
            EXPECT_LE(sides[QStringLiteral("width")], page.PageWidth() - page.LeftMargin() - page.RightMargin() + 1);
        }
    }
}

// A VML text box wider than the room its column leaves beside the question's indent is narrowed to that room in every
// layout. In the vertical papers it turns with the page, so its height runs along the column; those papers keep a box
// at its size, so it grows across the lines as it narrows, keeping its text's room.
TEST_F(QuestionPlacementTest, AWideVmlTextBoxFitsBesideItsIndentInEveryLayout)
{
    standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/placement-vml-wide-table.docx"));
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper("1", layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const int pos = objectHolding(model, u"WIDEBOX");
        ASSERT_LT(pos, model.size());
        const XmlElement* shape = vmlShapeAt(model, pos);
        ASSERT_TRUE(shape);
        std::map<QString, double> sides = sidesOf(*shape);
        ASSERT_EQ(sides.size(), 2u) << shape->attribute(u"style").toStdString();
        WordRange at = paper.document().Range(pos, pos);
        WordParagraphFormat format = at.ParagraphFormat();
        const double room = at.PageSetup().TextColumns().Width() - format.LeftIndent() - format.RightIndent()
            - std::max(0.0, format.FirstLineIndent());
        const bool vertical = layout == std::string("4") || layout == std::string("5");
        const double along = sides[QString::fromLatin1(vertical ? "height" : "width")];
        const double across = sides[QString::fromLatin1(vertical ? "width" : "height")];
        EXPECT_LE(along, room + 1);
        if (vertical) {
            EXPECT_GE(along * across, 468 * 60 * 0.99) << "the room its text had";
        }
    }
}

// A VML text box set in line in a table's cell is narrowed to the cell's room in the horizontal papers, once the table
// is fitted to its column: written for a full page, it runs over the column rule into the next column's text.
TEST_F(QuestionPlacementTest, AVmlTextBoxInACellFitsItsCell)
{
    standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/placement-vml-box-in-cell.docx"));
    for (const char* layout : { "1", "2" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper("1", layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const int pos = objectHolding(model, u"CELLBOX");
        ASSERT_LT(pos, model.size());
        const XmlElement* shape = vmlShapeAt(model, pos);
        ASSERT_TRUE(shape);
        const std::vector<std::pair<int, double>> cells = NarrowTables::cellWidths(model);
        const auto cell = std::find_if(
            cells.begin(), cells.end(), [&](const std::pair<int, double>& c) { return c.first == model.cellEnd(pos); });
        ASSERT_NE(cell, cells.end());
        const double width = sidesOf(*shape)[QStringLiteral("width")];
        EXPECT_LE(width, cell->second - NarrowTables::kCellMargins + 1);
        EXPECT_GT(width, (cell->second - NarrowTables::kCellMargins) / 2);
    }
}

// A VML text box wider than its column is narrowed to it, the table it holds with it; a shape of no size at all cannot
// stand in line and is named as such, printing where its document places it; a drop cap in the margin stays a drop
// cap, and the number goes to the text after it.
TEST_F(QuestionPlacementTest, WideVmlBoxesUnsizedShapesAndMarginDropCapsKeepTheirPlace)
{
    const QString no = m_standing[1];
    standIn(m_chosen, no, QStringLiteral("docx-corpus/placement-vml-wide-table.docx"));
    standIn(m_chosen, m_standing[3], QStringLiteral("docx-corpus/placement-unsized.docx"));
    standIn(m_chosen, m_standing[4], QStringLiteral("docx-corpus/placement-drop-cap-margin.docx"));
    const std::optional<QString> unsized = UnplacedObjects::notice(
        PaperFixture::documentOf(m_chosen, m_standing[3]), m_standing[3], QStringLiteral("題目"));
    ASSERT_TRUE(unsized);
    EXPECT_TRUE(unsized->contains(QStringLiteral("書籤 Q%1 第 1 個浮動物件的大小無法讀取").arg(m_standing[3])));

    const QuestionPaperResult result = buildPaper("1", "2");
    ASSERT_TRUE(result.complete);
    PaperReader paper(result.PaperFile);
    const DocModel& model = paper.document().model();
    const double column = paper.document().Range(0, 0).PageSetup().TextColumns().Width();

    const auto boxes = objectsHolding(model, QStringLiteral("WIDEBOX"));
    ASSERT_EQ(boxes.size(), 1u);
    const XmlElement* shape = nullptr;
    boxes.front()->forEach([&](const XmlElement& e) { shape = (shape || e.name != u"v:shape") ? shape : &e; });
    ASSERT_TRUE(shape);
    static const QRegularExpression width(QStringLiteral("(?:^|;)width:([0-9.]+)pt"));
    const QRegularExpressionMatch m = width.match(shape->attribute(u"style"));
    ASSERT_TRUE(m.hasMatch()) << shape->attribute(u"style").toStdString();
    const double boxWidth = m.captured(1).toDouble();
    EXPECT_LE(boxWidth, column + 1);
    double grid = 0;
    shape->forEach([&](const XmlElement& e) { grid += e.name == u"w:gridCol" ? e.attribute(u"w:w").toDouble() : 0; });
    EXPECT_GT(grid, 0);
    EXPECT_LE(grid / 20, boxWidth) << "the table holds in its box";

    const auto shapes = objectsHolding(model, QString());
    EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [](const XmlElement* o) {
        bool zero = false;
        o->forEach([&](const XmlElement& e) {
            const XmlElement* extent = e.name == u"wp:anchor" ? e.child(u"wp:extent") : nullptr;
            zero = zero || (extent && extent->attribute(u"cx") == u"0" && extent->attribute(u"cy") == u"0");
        });
        return zero;
    })) << "the shape of no size keeps its anchor";

    const auto question = model.bookmark(QStringLiteral("Q") + m_standing[4]);
    ASSERT_TRUE(question);
    bool dropCap = false;
    for (int mark : model.paragraphMarks(question->start, question->end)) {
        const XmlElement* frame = Props::get(model.atom(mark).mark->pPr, u"w:framePr");
        dropCap = dropCap || (frame && frame->attribute(u"w:dropCap") == u"margin");
    }
    EXPECT_TRUE(dropCap);
    const int first = paper.paragraphOf(QStringLiteral("Q") + m_standing[4]);
    ASSERT_GE(first, 0);
    ASSERT_LT(size_t(first + 1), paper.paragraphs().size());
    EXPECT_TRUE(paper.paragraphs()[size_t(first)].number.isEmpty());
    const PaperReader::Paragraph& numbered = paper.paragraphs()[size_t(first + 1)];
    EXPECT_TRUE(numbered.text.contains(QStringLiteral("STEMDROP"))) << numbered.text.toStdString();
    EXPECT_FALSE(numbered.number.isEmpty());
}

// A line has a length and no breadth: a straight line of no height, Word's vertical straight line of no width (its
// fallback a VML line) and a VML line drawn from and to points are read and set in line in every layout, and nothing
// is said of them.
TEST_F(QuestionPlacementTest, LinesAreSetInLineAndNothingIsSaid)
{
    const char* const fixtures[] = { "placement-zero-height.docx", "placement-zero-width.docx", "placement-line.docx" };
    for (size_t i = 0; i < std::size(fixtures); ++i) {
        const QString& no = m_standing[qsizetype(i)];
        standIn(m_chosen, no, QStringLiteral("docx-corpus/") + QLatin1String(fixtures[i]));
        const std::optional<QString> notice
            = UnplacedObjects::notice(PaperFixture::documentOf(m_chosen, no), no, QStringLiteral("題目"));
        EXPECT_FALSE(notice) << fixtures[i] << ": " << notice.value_or(QString()).toStdString();
    }
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper("1", layout);
        ASSERT_TRUE(result.complete) << (messages.shown.isEmpty() ? QString() : messages.shown.back().text).toStdString();
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        for (size_t i = 0; i < std::size(fixtures); ++i) {
            SCOPED_TRACE(fixtures[i]);
            const auto question = model.bookmark(QStringLiteral("Q") + m_standing[qsizetype(i)]);
            ASSERT_TRUE(question);
            int objects = 0;
            for (int pos = question->start; pos < question->end; ++pos) {
                const Atom& a = model.atom(pos);
                if (a.kind != AtomKind::Object || !a.xml)
                    continue;
                ++objects;
                EXPECT_FALSE(floats(*a.xml));
            }
            EXPECT_EQ(objects, 1);
        }
    }
}

// In every layout a floating table stands in the flow of its question's text, and a text box that stood beside the
// text of a numbered item gets a paragraph of its own that takes no number (not even its style's) and stands where
// the item's lines of text stand.
TEST_F(QuestionPlacementTest, FloatingTablesAndBoxesInListsStandInTheirQuestion)
{
    standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/placement-table-margin.docx"));
    standIn(m_chosen, m_standing[3], QStringLiteral("docx-corpus/placement-box-numbered.docx"));
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper("1", layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        WordDocument& document = paper.document();
        const DocModel& model = document.model();
        const auto table = model.bookmark(QStringLiteral("Q") + m_standing[1]);
        ASSERT_TRUE(table);
        const auto tables = model.tables(table->start, table->end);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_FALSE(Props::get(model.atom(tables.front().rows.front().rowEnd).row->table->tblPr, u"w:tblpPr"));

        const auto box = objectsHolding(model, QStringLiteral("NUMBOX"));
        ASSERT_EQ(box.size(), 1u);
        int boxAt = -1;
        int itemAt = -1;
        for (int pos = 0; pos < model.size(); ++pos) {
            if (model.atom(pos).xml.get() == box.front())
                boxAt = pos;
            if (itemAt < 0 && model.atom(pos).kind == AtomKind::Char
                && document.Range(pos, model.paragraphEnd(pos)).Text().startsWith(QStringLiteral("ITEMONE")))
                itemAt = pos;
        }
        ASSERT_GE(boxAt, 0);
        ASSERT_GE(itemAt, 0);
        EXPECT_LT(itemAt, boxAt);
        const XmlElement& own = model.atom(model.paragraphEnd(boxAt)).mark->pPr;
        const XmlElement* numPr = Props::get(own, u"w:numPr");
        ASSERT_TRUE(numPr && numPr->child(u"w:numId"));
        EXPECT_EQ(numPr->child(u"w:numId")->attribute(u"w:val"), u"0");
        // The box stands at the item's indent: in its own paragraph in vertical text, held there by a cell of its own
        // in horizontal text.
        const double itemIndent = document.Range(itemAt, itemAt).ParagraphFormat().LeftIndent();
        if (layout == std::string("4") || layout == std::string("5")) {
            EXPECT_DOUBLE_EQ(document.Range(boxAt, boxAt).ParagraphFormat().LeftIndent(), itemIndent);
            EXPECT_DOUBLE_EQ(document.Range(boxAt, boxAt).ParagraphFormat().FirstLineIndent(), 0);
            continue;
        }
        const auto holding = model.tables(boxAt, boxAt + 1);
        ASSERT_EQ(holding.size(), 1u);
        const XmlElement* indent
            = Props::get(model.atom(holding.front().rows.front().rowEnd).row->table->tblPr, u"w:tblInd");
        ASSERT_TRUE(indent);
        EXPECT_EQ(indent->attribute(u"w:w").toInt(), qRound(itemIndent * 20));
        EXPECT_DOUBLE_EQ(document.Range(boxAt, boxAt).ParagraphFormat().LeftIndent(), 0);
        EXPECT_DOUBLE_EQ(document.Range(boxAt, boxAt).ParagraphFormat().FirstLineIndent(), 0);
    }
}

// A text box in line that Word wrote as alternate content, wider than a column of two, stands in the paper as the
// drawing Word chose, narrowed to its room and as much taller, so that its text keeps the room it took.
TEST_F(QuestionPlacementTest, AWideTextBoxNarrowsToItsColumnKeepingItsTextsRoom)
{
    const QString no = m_standing[1];
    standIn(m_chosen, no, QStringLiteral("docx-corpus/theme-text-box.docx"));
    const QuestionPaperResult result = buildPaper("1", "2");
    ASSERT_TRUE(result.complete);
    PaperReader paper(result.PaperFile);
    const DocModel& model = paper.document().model();
    const auto box = objectsHolding(model, QStringLiteral("THEMEBOX"));
    ASSERT_EQ(box.size(), 1u);
    ASSERT_EQ(box.front()->name, u"w:drawing");
    const XmlElement* extent = box.front()->child(u"wp:inline")->child(u"wp:extent");
    ASSERT_TRUE(extent);
    // Word's box: 216 x 36 points.
    const double width = extent->attribute(u"cx").toDouble() / 12700;
    const double height = extent->attribute(u"cy").toDouble() / 12700;
    EXPECT_LT(width, 216 - 20);
    EXPECT_NEAR(width * height, 216.0 * 36, 216.0 * 36 / 100);
}

namespace {

/// Where the shape of a figure whose text holds `label` stands across it, in the figure's own units, or -1.
qint64 acrossFigure(const XmlElement& figure, const QString& label)
{
    static const QRegularExpression left(QStringLiteral("(?:^|;)left:(-?[0-9]+)"));
    qint64 x = -1;
    figure.forEach([&](const XmlElement& e) {
        if (x >= 0 || !e.innerText().contains(label))
            return;
        if (e.name == u"wps:wsp") {
            const XmlElement* props = e.child(u"wps:spPr");
            const XmlElement* frame = props ? props->child(u"a:xfrm") : nullptr;
            const XmlElement* offset = frame ? frame->child(u"a:off") : nullptr;
            x = offset ? offset->attribute(u"x").toLongLong() : -1;
        } else if (e.name.startsWith(u"v:") && e.name != u"v:group" && e.name != u"v:textbox") {
            const QRegularExpressionMatch m = left.match(e.attribute(u"style"));
            x = m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
    });
    return x;
}

} // namespace

namespace {

/// A figure standing in for question 2, how many arrows and elbow connectors it draws between its labels, and its
/// width in points.
struct FigureCase
{
    const char* fixture;
    int arrows;
    double width;
};
const FigureCase kFigures[] = { { "placement-figure.docx", 1, 360 }, { "placement-figure-boxes.docx", 0, 262.8 } };

} // namespace

// A figure drawn from shapes floating over a paragraph (labelled rectangles, an arrow and an elbow connector over a
// shape in line they stand on; or two labelled rectangles alone, the second over the first) is one drawing in line in
// every layout, its shapes at their places relative to one another: Word's VML group of their fallbacks, whose boxes
// LibreOffice prints with their text, narrowed as a whole to a horizontal column.
TEST_F(QuestionPlacementTest, AFiguresShapesStayOneDrawingInEveryLayout)
{
    for (const FigureCase& c : kFigures) {
        standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/") + QString::fromLatin1(c.fixture));
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(std::string(c.fixture) + " layout " + layout);
            const QuestionPaperResult result = buildPaper("1", layout);
            ASSERT_TRUE(result.complete);
            PaperReader paper(result.PaperFile);
            const DocModel& model = paper.document().model();
            const auto objects = objectsHolding(model, QStringLiteral("FIGA"));
            ASSERT_EQ(objects.size(), 1u);
            const XmlElement& figure = *objects.front();
            EXPECT_TRUE(figure.innerText().contains(QStringLiteral("FIGB")));
            int arrows = 0;
            int connectors = 0;
            figure.forEach([&](const XmlElement& e) {
                arrows += e.attribute(u"prst") == u"rightArrow" || e.attribute(u"type") == u"#_x0000_t13" ? 1 : 0;
                connectors
                    += e.attribute(u"prst") == u"bentConnector3" || e.attribute(u"type") == u"#_x0000_t34" ? 1 : 0;
            });
            EXPECT_EQ(arrows, c.arrows);
            EXPECT_EQ(connectors, c.arrows);
            const qint64 a = acrossFigure(figure, QStringLiteral("FIGA"));
            const qint64 b = acrossFigure(figure, QStringLiteral("FIGB"));
            EXPECT_GE(a, 0);
            EXPECT_GT(b, a) << "FIGA left of FIGB, as drawn";
            // Word's VML group of the shapes' fallbacks, standing in line.
            ASSERT_EQ(figure.name, u"w:pict");
            const XmlElement* group = figure.child(u"v:group");
            ASSERT_TRUE(group);
            const QString style = group->attribute(u"style");
            EXPECT_FALSE(style.contains(QStringLiteral("position:absolute"))) << style.toStdString();
            if (layout == std::string("4") || layout == std::string("5"))
                continue;
            static const QRegularExpression widthPattern(QStringLiteral("(?:^|;)width:([0-9.]+)pt"));
            const QRegularExpressionMatch m = widthPattern.match(style);
            ASSERT_TRUE(m.hasMatch()) << style.toStdString();
            const double width = m.captured(1).toDouble();
            const double column = paper.document().Range(0, 0).PageSetup().TextColumns().Width();
            // The figures are 360 and 263 points wide: a column of one holds them, one of two narrows them.
            EXPECT_LE(width, std::min(c.width, column) + 1);
            EXPECT_GT(width, std::min(c.width, column) / 3);
        }
    }
}

// A figure's labels take the colour their rectangles' style gives their text (light 1, white) where a run gives none
// of its own, in every layout; a run's own colour stays.
TEST_F(QuestionPlacementTest, AFiguresLabelKeepsARunsOwnColour)
{
    standIn(m_chosen, m_standing[1], QStringLiteral("docx-corpus/placement-figure-own-colour.docx"));
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper("1", layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const auto objects = objectsHolding(paper.document().model(), QStringLiteral("OWNRED"));
        ASSERT_EQ(objects.size(), 1u);
        std::map<QString, QString> colours; // by the word a run holds
        objects.front()->forEach([&](const XmlElement& e) {
            if (e.name != u"w:r")
                return;
            const XmlElement* rPr = e.child(u"w:rPr");
            const XmlElement* colour = rPr ? rPr->child(u"w:color") : nullptr;
            colours[e.innerText().trimmed()] = colour ? colour->attribute(u"w:val") : QString();
        });
        EXPECT_EQ(colours[QStringLiteral("OWNRED")], u"FF0000");
        EXPECT_EQ(colours[QStringLiteral("STYLEWHITE")], u"FFFFFF");
    }
}
