#pragma once

#include "platform/word/WordApplication.h"

#include "DocxFixture.h"
#include "support/TestContext.h"

/// A test with its own Word application; documents are opened from body XML written by DocxFixture into
/// the test's folder.
class WordAppFixture : public TestContext
{
protected:
    WordDocument& open(const QString& body, const QString& name = QStringLiteral("doc.docx"))
    {
        DocxFixture fixture;
        fixture.body = body;
        return app.Documents().Open(fixture.write(m_root.filePath(name)));
    }
    WordSelection& sel() { return app.Selection(); }
    /// The text of the active document's main story.
    QString story() { return app.ActiveDocument().Content().Text(); }
    /// The main part's XML of the active document as it would be written.
    QString xml() { return writtenXml(app.ActiveDocument().model()); }

    WordApplication app;
};
