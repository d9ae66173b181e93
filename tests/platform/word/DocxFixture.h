#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class DocModel;

/// Builds small .docx files for tests: the body XML is given as WordprocessingML (prefixes w:, r:, wp:, a:, pic:, m:,
/// mc:, wpc:, wpg:, wps:, v:, o: and w10: declared), the other parts are optional.
struct DocxFixture
{
    struct Image
    {
        QString relId; ///< as referenced from the body (r:embed)
        QString part; ///< "word/media/image1.png"
        QByteArray data;
    };

    QString body; ///< children of w:body
    QString styles; ///< children of w:styles; empty: no styles part
    QString numbering; ///< children of w:numbering; empty: no numbering part
    QString footnotes; ///< children of w:footnotes; empty: no footnotes part
    QString themeEastAsia; ///< minor East Asian theme font; empty: no theme part
    std::vector<Image> images;

    QByteArray bytes() const;
    /// Writes the package to `path` and returns `path`.
    QString write(const QString& path) const;

    /// A 1x1 PNG.
    static QByteArray tinyPng();
    /// An inline picture run referring to `relId`, with wp:docPr id `docPrId`.
    static QString pictureRun(const QString& relId, int docPrId);
};

/// The model read from a package; the test fails, with the reader's reason, when it does not read.
std::unique_ptr<DocModel> load(const QByteArray& bytes);
/// The model of a fixture holding `body` and nothing else.
std::unique_ptr<DocModel> load(const QString& body);

/// The main part's XML after writing the model (for checks on the produced WordprocessingML).
QString writtenXml(const DocModel& model);
