/*
 * Implements Word's options lookup, its Documents collection and the application object. The
 * collection owns each WordDocument through a unique_ptr, in the order opened or added. Open, Add,
 * remove and clear each reset the application's active-document pointer, so it names a member of
 * the collection or is null. Quit, which the destructor also calls, clears the collection and so
 * destroys every document without saving.
 */
#include "platform/word/WordApplication.h"

#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/word/WordError.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include <QDir>
#include <QFileInfo>

// ---------------------------------------------------------------- options

bool WordOptions::value(const QString& name) const
{
    auto it = m_values.find(name);
    // A name never remembered reads as true.
    return it == m_values.end() || it->second;
}

// ---------------------------------------------------------------- documents

WordDocuments::~WordDocuments() = default;

WordDocument& WordDocuments::Open(const QString& fileName)
{
    // The cleaned absolute path is what gets compared with each open document's FullName, so the
    // same file reached through a relative or untidy name is found again rather than opened twice.
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    for (const auto& doc : m_documents)
        if (doc->FullName() == path) {
            m_application->setActiveDocument(doc.get());
            return *doc;
        }
    // Checked before reading, so a missing file is reported as FileNotFound rather than as the
    // reader's BadFormat error.
    if (!QFileInfo::exists(path))
        throw WordError(WordError::Reason::FileNotFound, QStringLiteral("找不到檔案:") + path);
    QString error;
    std::unique_ptr<DocModel> model = DocxReader::read(path, &error);
    if (!model)
        throw WordError(WordError::Reason::BadFormat, error);
    // Both flags are read before the model is moved into the document, because the unique_ptr is
    // empty after the move.
    const bool linksRemoved = model->outsideLinksRemoved();
    const bool embeddedRemoved = model->embeddedContentRemoved();
    m_documents.push_back(std::make_unique<WordDocument>(*m_application, std::move(model), path));
    m_application->setActiveDocument(m_documents.back().get());
    // The notices are recorded only after the document is built and made active.
    if (linksRemoved)
        m_application->noteLinksRemoved(path);
    if (embeddedRemoved)
        m_application->noteEmbeddedRemoved(path);
    return *m_documents.back();
}

WordDocument& WordDocuments::Add()
{
    m_documents.push_back(std::make_unique<WordDocument>(*m_application, DocModel::createBlank(), QString()));
    m_application->setActiveDocument(m_documents.back().get());
    return *m_documents.back();
}

WordDocument& WordDocuments::Item(int index)
{
    if (index < 1 || index > Count())
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("要求的集合成員不存在。"));
    // Index 1 is m_documents[0], the first document opened.
    return *m_documents[size_t(index - 1)];
}

void WordDocuments::remove(WordDocument& document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [&](const auto& d) { return d.get() == &document; });
    if (it == m_documents.end())
        return;
    // Taken before the erase, because erasing destroys the document that `document` refers to.
    const bool wasActive = m_application->activeDocumentOrNull() == &document;
    m_documents.erase(it);
    if (wasActive)
        m_application->setActiveDocument(m_documents.empty() ? nullptr : m_documents.back().get());
}

std::vector<WordDocument*> WordDocuments::all() const
{
    std::vector<WordDocument*> list;
    for (const auto& d : m_documents)
        list.push_back(d.get());
    return list;
}

void WordDocuments::clear()
{
    // The active pointer is cleared first so it never points at a destroyed document.
    m_application->setActiveDocument(nullptr);
    m_documents.clear();
}

// ---------------------------------------------------------------- application

std::unique_ptr<WordApplication> WordApplication::Create() { return std::make_unique<WordApplication>(); }

WordApplication::WordApplication() = default;

// Documents still open are destroyed here without saving, which releases their files.
WordApplication::~WordApplication() { Quit(); }

void WordApplication::Visible(bool value)
{
    m_visible = value;
    if (!value)
        return;
    // Showing Word hands each document to the desktop's own application; unsaved new documents have no file.
    // A document saved since its last change is not written again: its file is complete as it is.
    for (WordDocument* doc : m_documents.all()) {
        // A new document that has never been saved has no file to hand over.
        if (doc->FullName().isEmpty())
            continue;
        if (!doc->Saved())
            doc->Save();
        AppContext::current().launcher().openDocument(doc->FullName());
    }
}

WordDocument& WordApplication::ActiveDocument()
{
    if (!m_active)
        throw WordError(WordError::Reason::NoDocument, QStringLiteral("沒有開啟的文件，無法執行此命令。"));
    return *m_active;
}

void WordApplication::Quit() { m_documents.clear(); }
