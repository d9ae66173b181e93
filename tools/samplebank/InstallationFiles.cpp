/*
 * Writes a sample installation's files under a root folder: Word templates in Exe, answer-card and
 * icon pictures, per-question MP3 tracks, help documents with an HTML Q&A page, working folders, a
 * remedial-analysis file and, when the plan asks, browsable resource trees and a practice paper.
 * Word files are made with a fresh DocWriter each, because saving closes its document; other files
 * are written as bytes or images after their folder is made. Each writer returns false at the
 * first failure, with *error set by the step that failed, and && chains stop there. The
 * answer-card documents load card40W.jpg and card70W.jpg from Exe/Picture, which writePictures
 * writes.
 */
#include "InstallationFiles.h"

#include "BankPlan.h"
#include "DocWriter.h"
#include "SamplePictures.h"

#include "platform/opc/OpcPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate replaces an existing file. A short write counts as failure, and the message
    // includes QFile's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("無法寫入檔案:") + path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
        return false;
    }
    return true;
}

bool writeImage(const QString& path, const QImage& image, const char* format, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is passed explicitly rather than guessed from the file name; 90 is the quality
    // argument to QImage::save.
    if (!image.save(path, format, 90)) {
        *error = QStringLiteral("無法寫入圖片:") + path;
        return false;
    }
    return true;
}

/// A template: Word's blank document, one empty paragraph. Its settings keep a justified line that ends
/// in a manual line break at its natural spacing: a question's lines and choices are broken inside one
/// paragraph, and stretched across the column they would be hard to read.
bool blankTemplate(const QString& path, QString* error)
{
    // The blank document must be saved and closed by DocWriter before its package is reopened and
    // edited below.
    DocWriter doc;
    if (!doc.save(path, error))
        return false;
    auto package = OpcPackage::open(path, error);
    if (!package)
        return false;
    // The settings part is replaced and linked from the main part, so the template carries
    // doNotExpandShiftReturn. The package is then saved over the same path.
    const QString main = package->mainPartName();
    package->setPart(QStringLiteral("word/settings.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:compat><w:doNotExpandShiftReturn/></w:compat></w:settings>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"));
    OpcRelationships rels = package->relationships(main);
    rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"),
        QStringLiteral("settings.xml"));
    package->setRelationships(main, rels);
    return package->save(path, error);
}

/// A short document of paragraphs (the first one a title).
bool textDocument(const QString& path, const QStringList& paragraphs, QString* error)
{
    // The font goes on after all paragraphs, since DocWriter::font covers only text typed so far.
    DocWriter doc;
    for (const QString& paragraph : paragraphs)
        doc.paragraph(paragraph);
    doc.font(QStringLiteral("新細明體"), 12);
    return doc.save(path, error);
}

/// The score-range block: a row of section numbers over a row of empty score cells, under "TitleRange".
bool scoreRange(const QString& path, QString* error)
{
    DocWriter doc;
    // The start is taken before the table. table() leaves the selection after the table, and the
    // empty paragraph typed next falls inside the bookmark, so TitleRange spans the table and one
    // paragraph mark.
    const int start = doc.position();
    doc.table({ { QStringLiteral("題號"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("總分") },
        { QStringLiteral("得分"), QString(), QString(), QString(), QString(), QString(), QString() } });
    doc.paragraph(QString());
    doc.bookmark(QStringLiteral("TitleRange"), start, doc.position());
    return doc.save(path, error);
}

/// A blank answer card: its caption over the card picture, on one page. The picture is no taller than the blank
/// document's text height (698 points of A4 inside 72-point margins) less room for the caption's line and the
/// document's last, empty paragraph.
bool cardDocument(const QString& path, const QString& title, const QString& picture, QString* error)
{
    DocWriter doc;
    doc.paragraph(title);
    // 620 is the picture's height cap in points, as the comment above derives.
    doc.picture(picture, 620);
    doc.font(QStringLiteral("新細明體"), 12);
    return doc.save(path, error);
}


/// The browsers' trees: subjects, volumes and unit folders of Word documents, PDF files, pictures and sounds.
bool writeResourceTrees(const QString& root, QString* error)
{
    const QString auxiliary = root + QStringLiteral("/輔助試卷/國語/第 5 冊/第一課　秋天的顏色/");
    const QString auxiliarySecond = root + QStringLiteral("/輔助試卷/國語/第 5 冊/第二課　爺爺的菜園/");
    const QString auxiliaryMath = root + QStringLiteral("/輔助試卷/數學/第 5 冊/單元一　10000以內的數/");
    const QString auxiliaryMathNext = root + QStringLiteral("/輔助試卷/數學/第 6 冊/單元一　分數/");
    const QString library = root + QStringLiteral("/圖庫素材/數學/第 5 冊/單元一　10000以內的數/");
    const QString librarySecond = root + QStringLiteral("/圖庫素材/數學/第 5 冊/單元二　三位數的加減/");
    const QString libraryScience = root + QStringLiteral("/圖庫素材/自然/第 7 冊/單元一　月亮/");
    const QString reading = root + QStringLiteral("/閱讀專區/國語/第 5 冊/第一課　秋天的顏色/");
    const QString readingNext = root + QStringLiteral("/閱讀專區/國語/第 6 冊/第一課　春天的腳步/");
    // The silent track and blank PDF are each built once and reused for every file below.
    const QByteArray mp3 = InstallationFiles::silentMp3();
    const QByteArray pdf = InstallationFiles::blankPdf();
    // An empty volume folder, made on its own because no file is written into it.
    QDir().mkpath(root + QStringLiteral("/閱讀專區/國語/首冊"));
    // Each step runs only if every earlier one returned true. The first failure leaves its own
    // message in *error and skips the rest of the tree.
    return textDocument(auxiliary + QStringLiteral("學習單.docx"),
               { QStringLiteral("第一課　秋天的顏色　學習單"), QStringLiteral("一、寫出三種秋天會變色的植物。"),
                   QStringLiteral("二、用「越來越……」造一個句子。") },
               error)
        && textDocument(auxiliary + QStringLiteral("延伸閱讀/楓葉的秘密.docx"),
            { QStringLiteral("楓葉的秘密"),
                QStringLiteral("天氣變冷時，楓葉裡的葉綠素慢慢減少，紅色的花青素就顯現出來了。") },
            error)
        && writeBytes(auxiliary + QStringLiteral("課文朗讀.mp3"), mp3, error)
        && writeBytes(auxiliary + QStringLiteral("評量卷.pdf"), pdf, error)
        && writeBytes(auxiliary + QStringLiteral("Thumbs.db"), QByteArray(16, '\0'), error)
        && textDocument(auxiliarySecond + QStringLiteral("學習單.docx"),
            { QStringLiteral("第二課　爺爺的菜園　學習單"), QStringLiteral("一、菜園裡種了哪些蔬菜？"),
                QStringLiteral("二、爺爺為什麼每天都到菜園去？") },
            error)
        && writeBytes(auxiliarySecond + QStringLiteral("課文朗讀.mp3"), mp3, error)
        && textDocument(auxiliaryMath + QStringLiteral("練習卷.docx"),
            { QStringLiteral("10000以內的數　練習卷"), QStringLiteral("1. 寫出「三千零五十」的數字：（　）"),
                QStringLiteral("2. 比大小：4096（　）4960") },
            error)
        && textDocument(auxiliaryMath + QStringLiteral("解答.docx"),
            { QStringLiteral("練習卷解答"), QStringLiteral("1. 3050"), QStringLiteral("2. ＜") }, error)
        && textDocument(auxiliaryMathNext + QStringLiteral("分數練習.docx"),
            { QStringLiteral("分數　練習卷"), QStringLiteral("1. 把一個披薩平分成 4 片，1 片是幾分之幾？") }, error)
        && writeBytes(auxiliaryMathNext + QStringLiteral("分數圖卡.pdf"), pdf, error)
        && writeImage(library + QStringLiteral("數字卡.jpg"), SamplePictures::material(0), "JPEG", error)
        && writeImage(library + QStringLiteral("定位板.jpg"), SamplePictures::material(1), "JPEG", error)
        && writeImage(library + QStringLiteral("圖片/錢幣.jpg"), SamplePictures::material(2), "JPEG", error)
        && textDocument(library + QStringLiteral("教學說明.docx"),
            { QStringLiteral("教學說明"), QStringLiteral("用數字卡與定位板說明千位、百位、十位與個位。") }, error)
        && writeBytes(library + QStringLiteral("數數歌.mp3"), mp3, error)
        && writeBytes(library + QStringLiteral("教學簡報.pdf"), pdf, error)
        && textDocument(librarySecond + QStringLiteral("直式加法.docx"),
            { QStringLiteral("直式加法"), QStringLiteral("個位對齊個位，十位對齊十位，從個位開始加。") }, error)
        && writeBytes(librarySecond + QStringLiteral("加減教學.pdf"), pdf, error)
        && writeImage(librarySecond + QStringLiteral("積木.jpg"), SamplePictures::material(4), "JPEG", error)
        && writeImage(librarySecond + QStringLiteral("數線.bmp"), SamplePictures::material(5), "BMP", error)
        && writeBytes(librarySecond + QStringLiteral("加法歌.mp3"), mp3, error)
        && writeImage(libraryScience + QStringLiteral("月相.jpg"), SamplePictures::material(3), "JPEG", error)
        && textDocument(libraryScience + QStringLiteral("觀察紀錄.docx"),
            { QStringLiteral("月亮觀察紀錄表"), QStringLiteral("日期：　　　時間：　　　方位：　　　高度角：") }, error)
        && textDocument(reading + QStringLiteral("文章/秋天的故事.docx"),
            { QStringLiteral("秋天的故事"),
                QStringLiteral("秋風吹過山坡，楓樹換上紅色的新衣，小松鼠忙著收集過冬的果實。") },
            error)
        && writeBytes(reading + QStringLiteral("文章/秋天的故事朗讀.mp3"), mp3, error)
        && textDocument(reading + QStringLiteral("學習單.docx"),
            { QStringLiteral("閱讀學習單"), QStringLiteral("讀完〈秋天的故事〉，寫出小松鼠在秋天做了什麼事。") },
            error)
        && writeBytes(reading + QStringLiteral("閱讀測驗.pdf"), pdf, error)
        && textDocument(readingNext + QStringLiteral("文章/春天來了.docx"),
            { QStringLiteral("春天來了"), QStringLiteral("小草從土裡探出頭，燕子從南方飛回來了。") }, error)
        && textDocument(readingNext + QStringLiteral("學習單.docx"),
            { QStringLiteral("閱讀學習單"), QStringLiteral("春天來了，你看到了哪些改變？") }, error);
}

/// A strengthening practice paper as the paper builder files it: its question paper and question-and-answer
/// paper under 練習成卷 and the subject's name, and a copy of the question paper in ExamIndex named by its
/// code, each question under its bookmark "Q" + QUES_NO, in paper order.
bool writePracticePapers(const BankPlan& plan, const QString& root, QString* error)
{
    // The paper's code: the subject, then the date and time it was made.
    const QString code = QStringLiteral("MA130305");
    // This takes at most four MA questions with classTerm "0301", in bank order. With none, no
    // paper is written and the call still succeeds.
    std::vector<int> picked;
    for (int i = 0; i < plan.questionCount() && picked.size() < 4; ++i) {
        const auto& q = plan.content.questions[size_t(i)];
        if (q.subject == QLatin1String("MA") && q.classTerm == QLatin1String("0301"))
            picked.push_back(i);
    }
    if (picked.empty())
        return true;
    // The paper does not follow the bank's order, so its bookmarks' names and places disagree.
    std::reverse(picked.begin(), picked.end());
    // Each call gets its own writer, because save() closes the document. error is captured by
    // reference, so a failure message reaches the caller.
    const auto paper = [&](const QString& path, bool withAnswers) {
        DocWriter doc;
        doc.paragraph(QStringLiteral("數學科　強化練習卷　") + code);
        doc.paragraph(QStringLiteral("一、選擇題"));
        int n = 0;
        for (const int i : picked) {
            const auto& q = plan.content.questions[size_t(i)];
            // The bookmark ends one before position(), leaving out the paragraph mark. A question
            // paragraph of 12 characters starting at 30 leaves position() at 43, giving [30, 42).
            // The answer paragraph falls outside it.
            const int start = doc.position();
            doc.paragraph(QStringLiteral("%1. ").arg(++n) + SampleContent::plainText(q.text.join(QString())));
            // The visible number n follows paper order, while the bookmark name uses the
            // question's QUES_NO from plan.numbers.
            doc.bookmark(QStringLiteral("Q") + plan.numbers[size_t(i)], start, doc.position() - 1);
            if (withAnswers)
                doc.paragraph(QStringLiteral("答案：") + q.answer);
        }
        doc.font(QStringLiteral("新細明體"), 12);
        return doc.save(path, error);
    };
    // The ExamIndex copy is the question paper again, without answers, named by the code alone.
    const QString folder = root + QStringLiteral("/練習成卷/數學/");
    return paper(folder + code + QStringLiteral("題目卷.docx"), false)
        && paper(folder + code + QStringLiteral("題目答案卷.docx"), true)
        && paper(root + QStringLiteral("/ExamIndex/") + code + QStringLiteral(".docx"), false);
}

} // namespace

namespace InstallationFiles {

namespace {

// Ten fixed names; blankTemplates adds two more that depend on the level.
const QStringList kBlankTemplates = { QStringLiteral("橫書"), QStringLiteral("橫書_排版"), QStringLiteral("橫書_顯隱"),
    QStringLiteral("橫書_顯隱_排版"), QStringLiteral("橫書_簡答卷"), QStringLiteral("直書_簡答卷"),
    QStringLiteral("橫書_解答卷"), QStringLiteral("直書_解答卷"), QStringLiteral("quesa"), QStringLiteral("DocTemp") };
const QStringList kScoreRangeTemplates = { QStringLiteral("TitleRange"), QStringLiteral("TitleRangeH"),
    QStringLiteral("TitleRangeH_B5") };
const QStringList kCardTemplates = { QStringLiteral("40題空白答案卡"), QStringLiteral("70題空白答案卡") };

QStringList blankTemplates(const QString& level)
{
    // For level "L" these are "qlLa" and "qlLb".
    return kBlankTemplates + QStringList { QStringLiteral("ql") + level + QLatin1Char('a'),
        QStringLiteral("ql") + level + QLatin1Char('b') };
}

} // namespace

QStringList templateNames(const QString& level)
{
    // The names and their order follow what writeTemplates writes: 12 blank templates, 3
    // score-range templates, Sel_1 to Sel_6 and 2 cards, 23 in all.
    QStringList names = blankTemplates(level) + kScoreRangeTemplates;
    for (int digit = 1; digit <= 6; ++digit)
        names << QStringLiteral("Sel_%1").arg(digit);
    return names + kCardTemplates;
}

bool writeTemplates(const BankPlan& plan, const QString& root, QString* error)
{
    const QString exe = root + QStringLiteral("/Exe/");
    // Every blank template is the same document, saved under each name.
    for (const QString& name : blankTemplates(plan.level)) {
        if (!blankTemplate(exe + name + QStringLiteral(".docx"), error))
            return false;
    }
    for (const QString& name : kScoreRangeTemplates) {
        if (!scoreRange(exe + name + QStringLiteral(".docx"), error))
            return false;
    }
    const QString marks = QStringLiteral("①②③④⑤⑥");
    for (int digit = 1; digit <= 6; ++digit) {
        // One paragraph: the builder inserts the whole document and deletes the mark that comes with it.
        DocWriter doc;
        // text() types no paragraph mark, so the document keeps its single paragraph, now holding
        // the one character.
        doc.text(marks.at(digit - 1));
        doc.font(QStringLiteral("新細明體"), 12);
        if (!doc.save(exe + QStringLiteral("Sel_%1.docx").arg(digit), error))
            return false;
    }
    // Each card is a caption paragraph over the card picture, 620 points at most.
    return cardDocument(exe + QStringLiteral("40題空白答案卡.docx"), QStringLiteral("40題空白答案卡"),
               exe + QStringLiteral("Picture/card40W.jpg"), error)
        && cardDocument(exe + QStringLiteral("70題空白答案卡.docx"), QStringLiteral("70題空白答案卡"),
            exe + QStringLiteral("Picture/card70W.jpg"), error);
}

bool writePictures(const QString& root, QString* error)
{
    const QString dir = root + QStringLiteral("/Exe/Picture/");
    // White and black variants of the 40- and 70-question cards, then three labelled icons.
    return writeImage(dir + QStringLiteral("card40W.jpg"), SamplePictures::answerCard(40, false), "JPEG", error)
        && writeImage(dir + QStringLiteral("card40B.jpg"), SamplePictures::answerCard(40, true), "JPEG", error)
        && writeImage(dir + QStringLiteral("card70W.jpg"), SamplePictures::answerCard(70, false), "JPEG", error)
        && writeImage(dir + QStringLiteral("card70B.jpg"), SamplePictures::answerCard(70, true), "JPEG", error)
        && writeImage(
            dir + QStringLiteral("word.jpg"), SamplePictures::placeholder(QStringLiteral("W"), 0x2B579A), "JPEG", error)
        && writeImage(dir + QStringLiteral("mp3.jpg"), SamplePictures::placeholder(QStringLiteral("MP3"), 0xE67E22),
            "JPEG", error)
        && writeImage(dir + QStringLiteral("pdf.jpg"), SamplePictures::placeholder(QStringLiteral("PDF"), 0xC0392B),
            "JPEG", error);
}

QByteArray silentMp3()
{
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono, no CRC: 417-byte frames whose side information and
    // main data are all zero decode as silence. 38 frames are about one second.
    QByteArray frame(417, '\0');
    // Every byte after the header stays zero. Each call builds the same 38 × 417 = 15846-byte
    // stream.
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0xC4);
    QByteArray stream;
    for (int i = 0; i < 38; ++i)
        stream += frame;
    return stream;
}

QByteArray blankPdf()
{
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << >> >>",
    };
    // Each object's byte offset is recorded before it is appended. "%PDF-1.4\n" is 9 bytes, so
    // object 1 sits at offset 9 and its xref line reads "0000000009 00000 n ". The table starts
    // with the free entry 0, and Size is the object count plus one, here 4.
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref must give the byte offset of the "xref" keyword, so it is taken before the table
    // is appended.
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

bool writeTracks(const BankPlan& plan, const QString& root, QString* error)
{
    // Questions that share a CD number and term map to one path. insert().second is true only the
    // first time, and && then skips the write for repeats.
    std::set<QString> written;
    const QByteArray track = silentMp3();
    for (const auto& q : plan.content.questions) {
        if (q.cdNum.isEmpty())
            continue;
        // The number is zero-padded to two digits: cdNum "3" gives
        // MP3/<subject>/<classTerm>/03-AudioTrack 03.mp3. A cdNum that is not a number converts to
        // 0 and gives "00".
        const QString nn = QStringLiteral("%1").arg(q.cdNum.toInt(), 2, 10, QLatin1Char('0'));
        const QString path = root + QStringLiteral("/MP3/") + q.subject + QLatin1Char('/') + q.classTerm
            + QLatin1Char('/') + nn + QStringLiteral("-AudioTrack ") + nn + QStringLiteral(".mp3");
        if (written.insert(path).second && !writeBytes(path, track, error))
            return false;
    }
    return true;
}

bool writeHelp(const BankPlan& plan, const QString& root, QString* error)
{
    const QString dir = root + QStringLiteral("/輔助說明/");
    // One document per help entry: its title as the first paragraph, then its paragraphs.
    for (const auto& help : plan.content.help) {
        if (!textDocument(
                dir + help.name + QStringLiteral(".docx"), QStringList { help.title } + help.paragraphs, error))
            return false;
    }
    // The ampersand in the title is written as &amp;. The question and answer texts below are
    // inserted as they are, with no escaping.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"zh-Hant\">\n<head><meta charset=\"utf-8\">"
        "<title>Quellon國小題庫問題Q&amp;A</title></head>\n<body>\n<h1>Quellon國小題庫問題Q&amp;A</h1>\n");
    const QList<QPair<QString, QString>> answers = {
        { QStringLiteral("輸出試卷時沒有反應？"),
            QStringLiteral("請先關閉上一次輸出後仍開啟的試卷文件，再重新輸出。") },
        { QStringLiteral("為什麼選擇範圍後顯示「選擇範圍無資料」？"),
            QStringLiteral("所勾選的課次在題庫中沒有題目，請加選其他課次或出處。") },
        { QStringLiteral("免安裝版可以儲存命題操作嗎？"),
            QStringLiteral("免安裝版不提供儲存命題操作、試卷管理與線上更新等功能。") },
    };
    for (const auto& [question, answer] : answers)
        html += QStringLiteral("<h2>") + question + QStringLiteral("</h2>\n<p>") + answer + QStringLiteral("</p>\n");
    html += QStringLiteral("</body>\n</html>\n");
    return writeBytes(dir + QStringLiteral("Quellon國小題庫問題QA.htm"), html.toUtf8(), error);
}

bool writeFolders(const BankPlan& plan, const QString& root, QString* error)
{
    // Unlike most steps here, a folder that cannot be made is reported and stops the run.
    for (const char* folder : { "試卷管理", "練習成卷", "ExamIndex", "Exe/package.nw/scp_data" }) {
        if (!QDir().mkpath(root + QLatin1Char('/') + QString::fromUtf8(folder))) {
            *error = QStringLiteral("無法建立資料夾:") + root + QLatin1Char('/') + QString::fromUtf8(folder);
            return false;
        }
    }
    // A remedial-analysis file as the remedial application writes it: the subject, then book code and lesson.
    const QByteArray cor
        = "\xEF\xBB\xBF" + QStringLiteral("MA 數學 三年級補救分析\r\n031,0101\r\n031,0102\r\n031,0201\r\n").toUtf8();
    // A UTF-8 byte-order mark, then CRLF-separated lines. writeBytes creates cor_data on the way.
    if (!writeBytes(root + QStringLiteral("/Exe/package.nw/cor_data/MA1sample.cor"), cor, error))
        return false;
    // Without resourceFolders the installation stops here, with no reading-corner folder, resource
    // trees or practice paper.
    if (!plan.resourceFolders)
        return true;

    // The reading series' question folder shows the reading-corner entry of the main menu.
    QDir().mkpath(root + QStringLiteral("/quesdoc1EVL"));
    // The resource trees are written first; the practice paper is written only if they succeed.
    return writeResourceTrees(root, error) && writePracticePapers(plan, root, error);
}

} // namespace InstallationFiles
