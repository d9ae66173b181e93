/*
 * Checks how outputs are named: the base and extension of each output in saved and unsaved runs,
 * the output of each question-paper kind, the blank card's path, the free name
 * makeUniqueOutputName picks against this run's list and files Word holds open, and the paper
 * names accepted or refused along with the message each refused one gets.
 */
#include "paper/OutputNaming.h"

#include "platform/word/WordApplication.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>

using namespace OutputNaming;

TEST(OutputNaming, NameOfEveryOutput)
{
    struct Case
    {
        OutputFile file;
        const char* mode;
        const char* saved; ///< the name of a saved paper numbered 1CH000012
        const char* unsaved; ///< the name of an unsaved paper of level 1 and subject CH
    };
    // A saved name is its prefix plus the output's part, while unsaved Word outputs go straight in
    // the folder given and the CSV and Excel outputs in a subfolder named by the timestamp; the
    // card outputs add _答案卡 only under mode 8, and under 2 or 3 they take the plain paper's name.
    const Case cases[] = {
        { OutputFile::QuestionPaper, "2", "S/1CH000012題目卷.docx", "T/1CH000001題目卷.docx" },
        { OutputFile::QuestionAnswerPaper, "2", "S/1CH000012題目答案卷.docx", "T/1CH000001題目答案卷.docx" },
        { OutputFile::QuestionCardPaper, "8", "S/1CH000012題目卷_答案卡.docx", "T/1CH000001題目卷_答案卡.docx" },
        { OutputFile::QuestionCardPaper, "2", "S/1CH000012題目卷.docx", "T/1CH000001題目卷.docx" },
        { OutputFile::QuestionAnswerCardPaper, "8", "S/1CH000012題目答案卷_答案卡.docx",
            "T/1CH000001題目答案卷_答案卡.docx" },
        { OutputFile::QuestionAnswerCardPaper, "3", "S/1CH000012題目答案卷.docx", "T/1CH000001題目答案卷.docx" },
        { OutputFile::BriefAnswers, "2", "S/1CH000012簡答卷.docx", "T/1CH000001簡答卷.docx" },
        { OutputFile::DetailedAnswers, "2", "S/1CH000012詳解卷.docx", "T/1CH000001詳解卷.docx" },
        { OutputFile::AnswerSheet, "2", "S/1CH000012作答卷.docx", "T/1CH000001作答卷.docx" },
        { OutputFile::QuizCsv, "2", "S/1CH000012.csv", "T/20240305140709/1CH000001.csv" },
        { OutputFile::ItemAnalysis, "2", "S/1CH000012試題分析表.xlsx", "T/20240305140709/1CH000001試題分析表.xlsx" },
        { OutputFile::TwoWaySpec, "2", "S/1CH000012雙向細目表.xlsx", "T/20240305140709/1CH000001雙向細目表.xlsx" },
    };
    const QString mode;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const QString composeMode = QString::fromLatin1(c.mode);
        // Each case is checked both ways: with the saved paper's prefix, and with an empty prefix,
        // which makes outputBase name the paper in the folder given from level, subject and number
        // 000001.
        for (const bool saved : { true, false }) {
            const QString prefix = saved ? QStringLiteral("S/1CH000012") : QString();
            const QString base = outputBase(c.file, prefix, composeMode, QStringLiteral("T"),
                QStringLiteral("20240305140709"), QStringLiteral("1"), QStringLiteral("CH"));
            // The full name is the base plus the extension that namePart gives for the output
            // under that mode.
            EXPECT_EQ(base + QLatin1Char('.') + namePart(c.file, composeMode).extension,
                QString::fromUtf8(saved ? c.saved : c.unsaved));
        }
    }
    // Question-paper kinds 1 to 4 map in order to the plain, with-answers, card and
    // card-with-answers papers.
    EXPECT_EQ(questionPaperFile(QStringLiteral("1")), OutputFile::QuestionPaper);
    EXPECT_EQ(questionPaperFile(QStringLiteral("2")), OutputFile::QuestionAnswerPaper);
    EXPECT_EQ(questionPaperFile(QStringLiteral("3")), OutputFile::QuestionCardPaper);
    EXPECT_EQ(questionPaperFile(QStringLiteral("4")), OutputFile::QuestionAnswerCardPaper);
    // The flag picks the 70-question card over the 40-question one.
    EXPECT_EQ(blankAnswerCardPath(QStringLiteral("T"), false), QStringLiteral("T/40題空白答案卡.docx"));
    EXPECT_EQ(blankAnswerCardPath(QStringLiteral("T"), true), QStringLiteral("T/70題空白答案卡.docx"));
}

using OutputNamingFiles = TestContext;

TEST_F(OutputNamingFiles, RunNamesAreNeverReusedAndClosedFilesOfEarlierRunsAreReplaced)
{
    const QString temp = context().tempDir();
    const QString base = QDir(temp).filePath(QStringLiteral("1CH000001題目卷"));
    const QString first = base + QStringLiteral(".docx");
    auto writeFile = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier run");
    };

    // Nothing there: the plain name.
    EXPECT_EQ(makeUniqueOutputName({}, base, QStringLiteral("docx")), first);
    // A closed file of an earlier run is deleted and its name reused.
    writeFile(first);
    EXPECT_EQ(makeUniqueOutputName({}, base, QStringLiteral("docx")), first);
    EXPECT_FALSE(QFile::exists(first));

    // This run's first paper is open in Word: the second of the kind becomes _1, the third _2.
    WordApplication word;
    // Saving through Word keeps the document open, so its file stays held while this run's list
    // names it.
    word.Documents().Add().SaveAs(first);
    QStringList run { first };
    // A name already on the run's list is not given again, so the next free suffix is _1.
    const QString second = makeUniqueOutputName(run, base, QStringLiteral("docx"));
    EXPECT_EQ(second, base + QStringLiteral("_1.docx"));
    word.Documents().Add().SaveAs(second);
    run << second;
    EXPECT_EQ(makeUniqueOutputName(run, base, QStringLiteral("docx")), base + QStringLiteral("_2.docx"));
    // The list is compared without regard to case.
    EXPECT_EQ(makeUniqueOutputName({ first.toUpper() }, base, QStringLiteral("docx")).section(u'/', -1),
        QStringLiteral("1CH000001題目卷_2.docx"));

    // A brief answer paper left open by an earlier run keeps its file; the new one becomes _1.
    const QString brief = QDir(temp).filePath(QStringLiteral("1CH000001簡答卷"));
    word.Documents().Add().SaveAs(brief + QStringLiteral(".docx"));
    // A file held open but absent from the run's list is neither deleted nor reused, so the suffix
    // moves on to _1.
    EXPECT_EQ(makeUniqueOutputName({}, brief, QStringLiteral("docx")), brief + QStringLiteral("_1.docx"));
    EXPECT_TRUE(QFile::exists(brief + QStringLiteral(".docx")));
    // Once Word has closed it, the name is free again.
    word.Quit();
    // Once Word has quit the file is closed, so it is deleted and its plain name returned.
    EXPECT_EQ(makeUniqueOutputName({}, brief, QStringLiteral("docx")), brief + QStringLiteral(".docx"));
    EXPECT_FALSE(QFile::exists(brief + QStringLiteral(".docx")));
}

TEST(OutputNaming, PaperNamesThatCannotBeFileNames)
{
    // Accepted names include the empty string, inner and edge spaces (ideographic too), inner and
    // trailing dots, a space before a leading dot, Hangul, an emoji with a skin-tone modifier and
    // an ideograph with its variation selector.
    for (const char* name : { "期中考", "", "三年二班 數學 (上)", "A.B", "期中考.", "第1次-小考", " 期中考　", " .期中考",
             "期中ㅤ考", "한글 시험", "👍🏽期中考", "葛\U000E0100" })
        EXPECT_TRUE(isValidPaperName(QString::fromUtf8(name))) << name;
    const QString forbidden = QStringLiteral("試卷名稱不可包含下列字元: \\ / : * ? \" < > |");
    const QString hiding = QStringLiteral("試卷名稱不可包含看不見的字元(零寬字元或文字方向控制字元)!");
    const QString blank = QStringLiteral("試卷名稱必須包含看得見的文字!");
    const std::pair<QString, QString> refused[] = {
        { QStringLiteral("期中\\考"), forbidden },
        { QStringLiteral("a/b"), forbidden },
        { QStringLiteral("a:b"), forbidden },
        { QStringLiteral("a*"), forbidden },
        { QStringLiteral("a?"), forbidden },
        { QStringLiteral("a\"b"), forbidden },
        { QStringLiteral("a<b"), forbidden },
        { QStringLiteral("a>b"), forbidden },
        { QStringLiteral("a|b"), forbidden },
        { QStringLiteral("."), forbidden },
        { QStringLiteral(".."), forbidden },
        // A leading "." hides the files.
        { QStringLiteral("..."), forbidden },
        { QStringLiteral(".期中考"), forbidden },
        { QStringLiteral("期中\xD800考"), forbidden },
        { QStringLiteral("a\tb"), forbidden },
        { QStringLiteral("a\nb"), forbidden },
        { QStringLiteral("a\x7f"
                         "b"),
            forbidden },
        // Invisible characters that hide text or turn its order, wherever they stand.
        { QStringLiteral("期中\u200B考"), hiding },
        { QStringLiteral("\u200F期中考"), hiding },
        { QStringLiteral("考試\u202Efdp.exe"), hiding },
        { QStringLiteral("\u202A期中考"), hiding },
        { QStringLiteral("期中考\u2066"), hiding },
        { QStringLiteral("期中考\u2069"), hiding },
        { QStringLiteral("\u200B"), hiding },
        // Every format character and the line and paragraph separators, not only the marks above.
        { QStringLiteral("期中\uFEFF考"), hiding },
        { QStringLiteral("\uFEFF期中考"), hiding },
        { QStringLiteral("期中\u2060考"), hiding },
        { QStringLiteral("期中\u061C考"), hiding },
        { QStringLiteral("期中\u2028考"), hiding },
        { QStringLiteral("期中\u2029考"), hiding },
        { QStringLiteral("期中\u00AD考"), hiding },
        { QStringLiteral("期中考\U000E0041"), hiding },
        { QStringLiteral(" \u2060 "), hiding },
        // Nothing to see.
        { QStringLiteral("   "), blank },
        { QStringLiteral("　　"), blank },
        // Letters and marks drawn as nothing.
        { QStringLiteral("\u3164"), blank },
        { QStringLiteral("\u3164\u3164 "), blank },
        { QStringLiteral("\u2800"), blank },
        { QStringLiteral("\u115F\u1160"), blank },
        { QStringLiteral("\uFFA0"), blank },
        { QStringLiteral("\uFE0F\u034F"), blank },
    };
    // Each refused name is checked both ways: isValidPaperName refuses it and
    // invalidPaperNameMessage gives its expected message.
    for (const auto& [name, message] : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(isValidPaperName(name));
        EXPECT_EQ(invalidPaperNameMessage(name), message);
    }
}
