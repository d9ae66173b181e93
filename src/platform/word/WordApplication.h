#pragma once

// Members under "formatting and objects" are implemented in their own files (format/WordLists.cpp defines
// ListGalleries and its types); the rest in WordApplication.cpp.

#include "platform/opc/OpcLinks.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordSelection.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class WordListGallery;
class WordListGalleries;

/// Word's Options. Only ReplaceSelection changes behaviour (TypeText replaces a non-collapsed selection);
/// the others are remembered.
class WordOptions
{
public:
    bool ReplaceSelection() const { return m_replaceSelection; }
    void ReplaceSelection(bool value) { m_replaceSelection = value; }

    void CheckSpellingAsYouType(bool value) { remember("CheckSpellingAsYouType", value); }
    void CheckGrammarAsYouType(bool value) { remember("CheckGrammarAsYouType", value); }
    void SuggestSpellingCorrections(bool value) { remember("SuggestSpellingCorrections", value); }
    void SuggestFromMainDictionaryOnly(bool value) { remember("SuggestFromMainDictionaryOnly", value); }
    void CheckGrammarWithSpelling(bool value) { remember("CheckGrammarWithSpelling", value); }
    void ShowReadabilityStatistics(bool value) { remember("ShowReadabilityStatistics", value); }
    void IgnoreUppercase(bool value) { remember("IgnoreUppercase", value); }
    void IgnoreMixedDigits(bool value) { remember("IgnoreMixedDigits", value); }
    void IgnoreInternetAndFileAddresses(bool value) { remember("IgnoreInternetAndFileAddresses", value); }
    void AllowCombinedAuxiliaryForms(bool value) { remember("AllowCombinedAuxiliaryForms", value); }
    void EnableMisusedWordsDictionary(bool value) { remember("EnableMisusedWordsDictionary", value); }
    void AllowCompoundNounProcessing(bool value) { remember("AllowCompoundNounProcessing", value); }
    void UseGermanSpellingReform(bool value) { remember("UseGermanSpellingReform", value); }
    void AllowReadingMode(bool value) { remember("AllowReadingMode", value); }

    /// A remembered option (true when never set).
    bool value(const QString& name) const;

private:
    void remember(const char* name, bool value) { m_values[QString::fromLatin1(name)] = value; }
    bool m_replaceSelection = true;
    std::map<QString, bool> m_values;
};

/// A control of a command bar: only its visibility, remembered.
class WordCommandBarControl
{
public:
    bool Visible() const { return m_visible; }
    void Visible(bool value) { m_visible = value; }

private:
    bool m_visible = true;
};

/// A command bar: controls by name, created on first use.
class WordCommandBar
{
public:
    WordCommandBarControl& Controls(const QString& name) { return m_controls[name]; }

private:
    std::map<QString, WordCommandBarControl> m_controls;
};

/// Word's NormalTemplate: only Saved, remembered.
class WordTemplate
{
public:
    bool Saved() const { return m_saved; }
    void Saved(bool value) { m_saved = value; }

private:
    bool m_saved = true;
};

class WordApplication;

/// Word's Documents collection of an application.
class WordDocuments
{
public:
    explicit WordDocuments(WordApplication& application)
        : m_application(&application)
    {
    }
    ~WordDocuments();

    /// Opens a .docx (a document already open under that path is returned as it is) and makes it active.
    /// WordError when the file is missing or is not a Word package (a legacy .doc included).
    WordDocument& Open(const QString& fileName);
    /// A new blank document, made active.
    WordDocument& Add();
    int Count() const { return int(m_documents.size()); }
    /// 1-based, in the order opened.
    WordDocument& Item(int index);

    /// Closes one document (called by WordDocument::Close): releases its file and destroys it.
    void remove(WordDocument& document);
    std::vector<WordDocument*> all() const;
    void clear();

private:
    WordApplication* m_application;
    std::vector<std::unique_ptr<WordDocument>> m_documents;
};

/// Word's Application: what an output run "starts". Documents stay open in it until Quit (or until it
/// is destroyed, which is Quit); their files are registered as open meanwhile.
class WordApplication
{
public:
    static std::unique_ptr<WordApplication> Create();
    WordApplication();
    ~WordApplication();
    WordApplication(const WordApplication&) = delete;
    WordApplication& operator=(const WordApplication&) = delete;

    QString Caption() const { return m_caption; }
    void Caption(const QString& value) { m_caption = value; }
    bool Visible() const { return m_visible; }
    /// True saves every open document that has changes and hands each to the desktop (AppContext's launcher).
    void Visible(bool value);
    QString Version() const { return QStringLiteral("16.0"); }

    WordOptions& Options() { return m_options; }
    WordDocuments& Documents() { return m_documents; }
    /// WordError when no document is open.
    WordDocument& ActiveDocument();
    WordSelection& Selection() { return ActiveDocument().Selection(); }
    WordWindow& ActiveWindow() { return ActiveDocument().ActiveWindow(); }
    WordTemplate& NormalTemplate() { return m_normalTemplate; }
    WordCommandBar& CommandBars(const QString& name) { return m_commandBars[name]; }
    /// Closes every document without saving.
    void Quit();

    // ----- formatting and objects
    /// Word's ListGalleries(index): the gallery's templates and levels live as long as the application.
    WordListGallery& ListGalleries(int index);

    // ----- what Word would have shown or silently done
    /// What insertions had to leave out or mend (a picture whose part is missing from its file, fields
    /// the file leaves open, ...), one teacher-readable line naming the file each, in order: a run that
    /// reports its outcome says so.
    const QStringList& faults() const { return m_faults; }
    void clearFaults() { m_faults.clear(); }
    void noteFault(const QString& fault) { m_faults << fault; }
    /// The files whose links to outside files (or fields fetching one) were dropped when they were opened or
    /// inserted, each once, in the order met: a run names each of them once.
    const QStringList& linksRemoved() const { return m_linksRemoved.files(); }
    /// Notes `file` in linksRemoved(), under the name of the file it is a copy of when setOriginal() said so.
    void noteLinksRemoved(const QString& file) { m_linksRemoved.note(file); }
    /// The files whose chunks of other documents (embedded HTML, RTF, ...) were dropped when they were opened or
    /// inserted, each once, in the order met.
    const QStringList& embeddedRemoved() const { return m_embeddedRemoved.files(); }
    /// Notes `file` in embeddedRemoved(), named as linksRemoved() names it.
    void noteEmbeddedRemoved(const QString& file) { m_embeddedRemoved.note(file); }
    /// A document opened from `copy` is named as `original` in linksRemoved() and embeddedRemoved(): a paper's
    /// working copy is, to the teacher, the template it was copied from.
    void setOriginal(const QString& copy, const QString& original)
    {
        m_linksRemoved.setOriginal(copy, original);
        m_embeddedRemoved.setOriginal(copy, original);
    }

    // ----- for the facade's implementation files
    void setActiveDocument(WordDocument* document) { m_active = document; }
    WordDocument* activeDocumentOrNull() const { return m_active; }

private:
    QString m_caption = QStringLiteral("Microsoft Word");
    bool m_visible = false;
    WordOptions m_options;
    WordDocuments m_documents { *this };
    WordDocument* m_active = nullptr;
    WordTemplate m_normalTemplate;
    std::map<QString, WordCommandBar> m_commandBars;
    std::shared_ptr<WordListGalleries> m_listGalleries; ///< created by ListGalleries()
    QStringList m_faults;
    OpcLinks::Notices m_linksRemoved;
    OpcLinks::Notices m_embeddedRemoved;
};
