/*
 * Builds question papers from the sample installation's database for tests. SetUp points the
 * connection at the sample database, creates a Word application, and installs services that name
 * outputs and count progress steps. selection reads each question type of a subject and gathers
 * its questions into memo lines and a type-table row. request wraps a selection into a paper
 * request, and build runs the builder and records each written file so later output names avoid
 * it. copyMathDocuments, documentOf and standIn let a test replace chosen questions' documents in
 * its own folder, and StandInPapers chains these steps in its SetUp.
 */
#include "PaperFixture.h"

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"
#include "common/TextHelpers.h"
#include "platform/opc/OpcPackage.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

void PaperFixture::SetUp()
{
    SampleBankTest::SetUp();
    m_db.setDatabasePath(sampleRoot() + QStringLiteral("/database/Examine.db"));
    m_word = std::make_unique<WordApplication>();
    m_services.connection = &m_db;
    // Avoids only names that build has recorded, not files on disk: with "paper.docx" recorded, it
    // tries "paper_1.docx", then "paper_2.docx", and so on.
    m_services.uniqueOutputName = [this](const QString& base, const QString& extension) {
        QString name = base + QLatin1Char('.') + extension;
        for (int n = 1; m_files.contains(name); ++n)
            name = base + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + extension;
        return name;
    };
    // Counts every progress step the builder reports, so a test can compare m_steps after a run.
    m_services.stepProgress = [this] { ++m_steps; };
}

PaperFixture::Selection PaperFixture::selection(const QString& subject, int perType, const QString& score,
    const QStringList& extra)
{
    Selection chosen;
    // The first table row holds titles "title0" up to the last column, so the type rows start at
    // index 1.
    QStringList titles;
    for (int c = 0; c < PaperTypeTable::ColumnCount; ++c)
        titles << QStringLiteral("title%1").arg(c);
    chosen.table.push_back(titles);

    // Only grade '1' types are read, in QUES_TYPE_SEQ order, and this order fixes the order of
    // memo and order.
    db::Query types(m_db,
        QStringLiteral("Select QUES_TYPE, QUES_TYPE_DESC, MAIN_QUES_TYPE, MAIN_QUES_TYPE_DESC From CodeQuesType "
                       "Where SCHO_GRD = '1' And SUBJ_CODE = :subj Order By QUES_TYPE_SEQ"));
    types.bind(QStringLiteral(":subj"), subject);
    types.open();
    for (; !types.eof(); types.next()) {
        const QString type = types.fieldString(QStringLiteral("QUES_TYPE"));
        const QString desc = types.fieldString(QStringLiteral("QUES_TYPE_DESC"));
        const QString mainCode = types.fieldString(QStringLiteral("MAIN_QUES_TYPE"));
        const QString mainDesc = types.fieldString(QStringLiteral("MAIN_QUES_TYPE_DESC"));
        // Takes the type's first :n questions by number, plus any whose number is in the extra
        // list. A question in both sets appears once, because the two sets are joined by OR over
        // one scan.
        db::Query questions(m_db,
            QStringLiteral("Select QUES_NO, CLASS_TERM || LESN_NUM As KEY, DIFC_CODE, ANS_NUM From QuesMaster "
                           "Where SUBJ_CODE = :subj And QUES_TYPE = :type And (QUES_NO In (Select QUES_NO From "
                           "QuesMaster Where SUBJ_CODE = :subj And QUES_TYPE = :type Order By QUES_NO Limit :n) "
                           "Or QUES_NO In (Select value From json_each(:extra))) Order By QUES_NO"));
        questions.bind(QStringLiteral(":subj"), subject);
        questions.bind(QStringLiteral(":type"), type);
        questions.bind(QStringLiteral(":n"), perType);
        // The extra numbers go in as one JSON array string, which json_each unpacks, so a single
        // bind covers any count.
        questions.bind(QStringLiteral(":extra"),
            QStringLiteral("[\"") + extra.join(QStringLiteral("\",\"")) + QStringLiteral("\"]"));
        questions.open();
        int count = 0;
        int answers = 0;
        for (; !questions.eof(); questions.next()) {
            const QString no = questions.fieldString(QStringLiteral("QUES_NO"));
            const int ans = questions.fieldInt(QStringLiteral("ANS_NUM"));
            // A memo line is type, number, key, difficulty and a two-digit answer count (ANS_NUM 3
            // gives "03"). GetCsvField later reads field 1 as the type, field 2 as the number and
            // field 3 as the lesson folder.
            chosen.memo << QStringList { type, no, questions.fieldString(QStringLiteral("KEY")),
                questions.fieldString(QStringLiteral("DIFC_CODE")), QStringLiteral("%1").arg(ans, 2, 10, QLatin1Char('0')) }
                               .join(u',');
            chosen.order << no;
            ++count;
            answers += ans;
        }
        // Every column starts as "0". A type with no questions still gets a row, with a count of
        // 0.
        QStringList row(PaperTypeTable::ColumnCount, QStringLiteral("0"));
        // When MAIN_QUES_TYPE is empty, the type's own description serves as both the main
        // description and the main code.
        row[PaperTypeTable::ColMainTypeDesc] = mainCode.isEmpty() ? desc : mainDesc;
        row[PaperTypeTable::ColTypeDesc] = desc;
        row[PaperTypeTable::ColQuesCount] = QString::number(count);
        row[PaperTypeTable::ColAnsCount] = QString::number(answers);
        row[PaperTypeTable::ColTypeCode] = type;
        row[PaperTypeTable::ColScorePerQues] = score;
        // Only a per-question score is given; the per-answer score stays empty.
        row[PaperTypeTable::ColScorePerAns] = QString();
        row[PaperTypeTable::ColMainTypeCode] = mainCode.isEmpty() ? desc : mainCode;
        chosen.table.push_back(row);
    }
    return chosen;
}

QuestionPaperRequest PaperFixture::request(const Selection& chosen, const QString& subject, const QString& kind,
    const QString& layout, const QString& size)
{
    QuestionPaperRequest r;
    r.PaperSize = size;
    r.LayoutCode = layout;
    r.OutputKind = kind;
    r.range.ComposeMode = QStringLiteral("2");
    r.range.SchoGrd = QStringLiteral("1");
    r.range.SubjCode = subject;
    // Defaults to the installation's question folder. Tests that work on copies replace it with
    // mathDocuments().
    r.range.QuesDocPath = QuesDocFolder(appDir(), QStringLiteral("1"), subject);
    r.MemoQuestion = chosen.memo;
    r.PaperTypeTable = chosen.table;
    r.PaperTitle = QStringLiteral("中正 國小 數學科 考試卷 ３ 年 ２ 班 座號：___ 姓名：__________");
    r.UseLayoutTemplate = true;
    // The answer paper is ticked only for kinds "2" and "4".
    r.AnswerPaperTicked = kind == u"2" || kind == u"4";
    return r;
}

QuestionPaperResult PaperFixture::build(const QuestionPaperRequest& request)
{
    QuestionPaperBuilder builder(*m_word, request, m_services);
    QuestionPaperResult result = builder.build();
    // Only written results are recorded, so the name of an unwritten paper can be handed out
    // again.
    if (result.written)
        m_files << result.PaperFile;
    return result;
}

void PaperFixture::copyMathDocuments()
{
    const QString to = mathDocuments();
    const QString from = QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("MA"));
    // Copies the files of each lesson folder one level deep. A failing ASSERT returns only from
    // this function, and the caller's SetUp carries on.
    for (const QString& lesson : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(to + lesson);
        for (const QString& file : QDir(from + lesson).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + lesson + QLatin1Char('/') + file, to + lesson + QLatin1Char('/') + file));
    }
}

QString PaperFixture::mathDocuments() const
{
    // The trailing slash matters, because callers append a lesson name or key directly to this
    // path.
    return m_root.filePath(QStringLiteral("docs/quesdoc1MA/Single/"));
}

QStringList PaperFixture::choiceAndTrueFalse(const Selection& chosen)
{
    QStringList found;
    for (const QString& line : chosen.memo) {
        const QString type = GetCsvField(line, 1);
        // These are the two type codes that the tests treat as choice and true/false. The result
        // keeps memo order, which is paper order.
        if (type == u"38" || type == u"37")
            found << GetCsvField(line, 2);
    }
    return found;
}

QString PaperFixture::documentOf(const Selection& chosen, const QString& quesNo) const
{
    // Gives mathDocuments() + key + "/" + number + ".docx" for the first matching line, or an
    // empty string when the number is not in memo.
    for (const QString& line : chosen.memo)
        if (GetCsvField(line, 2) == quesNo)
            return mathDocuments() + GetCsvField(line, 3) + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
    return {};
}

void PaperFixture::standIn(const Selection& chosen, const QString& quesNo, const QString& fixture, const QString& from)
{
    const QString document = documentOf(chosen, quesNo);
    ASSERT_FALSE(document.isEmpty()) << quesNo.toStdString();
    auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/") + fixture);
    ASSERT_TRUE(package) << fixture.toStdString();
    const QString main = package->mainPartName();
    QByteArray xml = package->part(main);
    // Renames exact attribute values in the main part only. For example, with from "1" and quesNo
    // "1234", w:name="Q1" becomes w:name="Q1234", and the closing quote leaves w:name="Q12"
    // untouched.
    for (const char* part : { "Q", "A", "R" })
        xml.replace(QByteArray("w:name=\"") + part + from.toUtf8() + '"',
            QByteArray("w:name=\"") + part + quesNo.toUtf8() + '"');
    package->setPart(main, xml);
    // Overwrites the question's document, so copyMathDocuments must run first for its lesson
    // folder to exist.
    ASSERT_TRUE(package->save(document));
}

void StandInPapers::SetUp()
{
    PaperFixture::SetUp();
    copyMathDocuments();
    m_chosen = selection(QStringLiteral("MA"), 5, QStringLiteral("2"));
    m_standing = choiceAndTrueFalse(m_chosen);
}

void StandInPapers::standInCorpus(const QStringList& files)
{
    // Needs at least one standing question per file. Standing questions beyond the files keep
    // their own documents, and the first failed standIn stops the loop.
    ASSERT_GE(m_standing.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(standIn(m_chosen, m_standing[i], QStringLiteral("docx-corpus/") + files[i]));
}

QuestionPaperResult StandInPapers::buildPaper(const char* layout)
{
    // Kind "1" leaves AnswerPaperTicked false.
    QuestionPaperRequest r = request(m_chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(layout));
    r.range.QuesDocPath = mathDocuments();
    return build(r);
}

QString StandInPapers::paperCopy(const char* layout, const QString& folder, bool complete)
{
    const QuestionPaperResult result = buildPaper(layout);
    // EXPECT rather than ASSERT, so the copy is attempted even when the completeness differs. For
    // example, layout "5" is copied to folder/layout5.docx.
    EXPECT_EQ(result.complete, complete);
    const QString copy = folder + QStringLiteral("/layout%1.docx").arg(QString::fromLatin1(layout));
    EXPECT_TRUE(QFile::copy(result.PaperFile, copy));
    return copy;
}
