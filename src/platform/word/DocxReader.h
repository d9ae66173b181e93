#pragma once

#include <QString>

#include <memory>

class DocModel;
class OpcPackage;

/// Loads a .docx into the document model. Hyperlinks, content controls, smart tags and custom XML
/// wrappers are flattened to their content, simple fields become complex ones, proofing marks and
/// last-rendered page breaks are dropped; everything else the model does not interpret is kept as XML.
class DocxReader
{
public:
    /// Returns null and sets *error (naming the file) when the file is missing or not a Word package.
    static std::unique_ptr<DocModel> read(const QString& path, QString* error = nullptr);
    static std::unique_ptr<DocModel> fromPackage(
        std::unique_ptr<OpcPackage> package, const QString& nameForErrors, QString* error = nullptr);
};
