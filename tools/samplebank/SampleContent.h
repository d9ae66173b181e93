#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// The readable sources of the bundled question bank (data/*.tsv), loaded as rows. Codes are those the
/// bank stores; question numbers are given when a profile builds its bank.
struct SampleContent
{
    struct Subject
    {
        QString code;
        QString desc;
        int bookNum = 0;
    };
    struct Book
    {
        QString subject;
        QString classTerm;
        QString desc;
        QString clasGrd;
    };
    struct Lesson
    {
        QString subject;
        QString classTerm;
        QString lesnNum;
        QString name;
        QString desc;
        QString chapterName; ///< the unit name of chapter-tree subjects; empty for flat lessons
    };
    struct ExamRange
    {
        QString subject;
        QString classTerm;
        QString rangeCode;
        QString rangeStart;
    };
    struct Topic
    {
        QString subject;
        QString code;
        QString name;
    };
    struct QuestionType
    {
        QString subject;
        QString type;
        QString seq;
        QString desc;
        QString mainType;
        QString mainTypeDesc;
        QString webMark;
        double sectionSpace = 0;
        int ansCols = 0;
        int ansLines = 0;
        std::optional<int> autoShare; ///< share of the automatic paper; none: no CodeExamAutoSet row
    };
    struct Question
    {
        QString subject;
        QString classTerm;
        QString lesnNum;
        QString type;
        QString difficulty;
        QString cognition;
        int ansNum = 0;
        QString topic;
        QString remark;
        QString cdNum;
        QString date;
        QString feature; ///< "", "eq", "table:<rows>", "picture:<kind>:<n>"
        QStringList text; ///< paragraphs of the question
        QStringList options; ///< choice options, shown as (1) .. (4)
        QString answer;
        QString explanation;
        QString part2; ///< text of a second detail part, or empty
        QStringList also; ///< further lesson keys (CLASS_TERM + LESN_NUM) for quesrange
    };
    struct HelpDocument
    {
        QString name; ///< file name without extension
        QString title;
        QStringList paragraphs;
    };

    std::vector<Subject> subjects;
    std::vector<Book> books;
    std::vector<Lesson> lessons;
    std::vector<ExamRange> examRanges;
    std::vector<Topic> topics;
    std::vector<QuestionType> types;
    std::vector<Question> questions;
    std::vector<HelpDocument> help;

    /// Loads every source from `folder` (the compiled-in ":/samplebank/data" unless given). Returns
    /// nothing and sets *error (file, line and column) when a file is missing or malformed.
    static std::optional<SampleContent> load(const QString& folder = {}, QString* error = nullptr);

    /// The plain text of a question part as QuesDetail keeps it: field markup resolved to a/b.
    static QString plainText(const QString& marked);
};
