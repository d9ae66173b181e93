#pragma once

#include <QByteArray>
#include <QString>

class DocModel;

/// Writes the document model back into its package: paragraphs and runs rebuilt from the atoms (runs of
/// equal properties merged), tables from the cell and row ends, complex fields, bookmarks (ids renumbered);
/// the styles, numbering and notes parts when they were touched, each declaring every prefix it uses
/// (XmlNamespaces::declareUsed); every other part as it was read.
class DocxWriter
{
public:
    /// The main part's XML.
    static QByteArray documentXml(const DocModel& model);
    /// Puts the main part, its relationships, styles, numbering and notes into the model's package.
    static void updatePackage(DocModel& model);
    /// updatePackage() and saves through a temporary file. Returns false and sets *error on failure.
    static bool save(DocModel& model, const QString& path, QString* error = nullptr);
};
