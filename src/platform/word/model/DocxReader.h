#pragma once

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"

#include <QString>

#include <limits>
#include <memory>

class DocModel;

/// What a document may hold to be read: its package's limits, and its main story's fields and length.
struct DocxLimits
{
    OpcLimits package;
    int maxFields = std::numeric_limits<int>::max(); ///< complex and simple fields together
    int maxPositions = std::numeric_limits<int>::max(); ///< characters, marks and objects of the story
    int maxDepth = OpcXml::kMaxDepth; ///< how deeply the main story's elements nest

    /// How many levels a paper may hold an inserted document's content deeper than the document did: a text box held
    /// in a table cell at its indent (table, row, cell), with room to spare. A paper stays within kMaxDepth, which
    /// every reader of it, this program's own included, holds it to.
    static constexpr int kPaperNesting = 8;

    /// The caps of a document inserted into another, as a question document is into a paper. A question
    /// document holds a few KB; one far beyond that (built to exhaust time or memory) is refused before
    /// it costs either, as is one nested so deeply that the paper around it would pass kMaxDepth.
    static DocxLimits forInsertion();
    /// The caps of a template that a run copies and fills (OpcLimits::forTemplate for its package): many times
    /// what a template holds, so that one built to exhaust time or memory is refused before it costs either.
    static DocxLimits forTemplate();
};

/// Loads a .docx into the document model, as the document prints: its tracked changes accepted
/// (TrackedChanges). Hyperlinks, content controls, smart tags and custom XML wrappers are flattened to their
/// content, simple fields become complex ones, proofing marks and last-rendered page breaks are dropped;
/// alternate content is kept whole unless its alternative's runs hold field characters (or Word's symbol
/// extensions), when that alternative alone is read; everything else the model does not interpret is kept
/// as XML. Fields come out balanced: a separator or end without its field is dropped, and a field the
/// document leaves open is closed with its paragraph (once no field inside it is open), else where its table
/// cell, simple field or story ends; inside an element kept as XML (a ruby, a text box) fields balance within
/// its paragraphs, ruby texts and alternatives. Each mend is noted in the model (DocModel::repairedIn).
/// Wrappers around rows and cells are flattened too, however deeply they nest (as in Word's repeating sections).
class DocxReader
{
public:
    /// Returns null and sets *error (naming the file) when the file is missing, not a Word package, or holds
    /// more than `limits` allow.
    static std::unique_ptr<DocModel> read(
        const QString& path, QString* error = nullptr, const DocxLimits& limits = DocxLimits());
    static std::unique_ptr<DocModel> fromPackage(std::unique_ptr<OpcPackage> package, const QString& nameForErrors,
        QString* error = nullptr, const DocxLimits& limits = DocxLimits());
};
