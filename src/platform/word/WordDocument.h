#pragma once

// Members under "formatting and objects" are implemented in their own files (format/WordFormat.cpp,
// format/WordTables.cpp, WordFields.cpp, drawing/WordShapes.cpp), which define the returned types; the rest in
// WordDocument.cpp.

#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"

#include <QString>

#include <memory>
#include <vector>

class DocModel;
class WordApplication;
class WordSelection;

class WordPageSetup;
class WordTables;
class WordFields;
class WordInlineShapes;

/// One bookmark of a document, as Bookmarks.Item(j) gives it.
class WordBookmark
{
public:
    WordBookmark(QString name, int start, int end)
        : m_name(std::move(name))
        , m_start(start)
        , m_end(end)
    {
    }
    QString Name() const { return m_name; }
    int Start() const { return m_start; }
    int End() const { return m_end; }

private:
    QString m_name;
    int m_start;
    int m_end;
};

/// Word's Bookmarks of a document: visible bookmarks (names not starting with "_") in name order.
class WordBookmarks
{
public:
    explicit WordBookmarks(WordDocument& document)
        : m_document(&document)
    {
    }
    int Count() const;
    /// 1-based; WordError when out of range.
    WordBookmark Item(int index) const;
    bool Exists(const QString& name) const;

private:
    std::vector<WordBookmark> visible() const;
    WordDocument* m_document;
};

/// Word's View of a document window.
class WordView
{
public:
    bool ReadingLayout() const { return m_readingLayout; }
    void ReadingLayout(bool value) { m_readingLayout = value; }
    /// While on, Text and Find see every field's code instead of its result.
    bool ShowFieldCodes() const { return m_showFieldCodes; }
    void ShowFieldCodes(bool value) { m_showFieldCodes = value; }

private:
    bool m_readingLayout = false;
    bool m_showFieldCodes = false;
};

/// Word's Window of a document (one per document here).
class WordWindow
{
public:
    WordView& View() { return m_view; }
    const WordView& View() const { return m_view; }

private:
    WordView m_view;
};

/// An open Word document: its file, its model, its window and selection.
class WordDocument
{
public:
    /// Takes over `model`; `path` is empty for a new document that was never saved.
    WordDocument(WordApplication& application, std::unique_ptr<DocModel> model, const QString& path);
    ~WordDocument();

    /// The absolute path of the file, or empty for a document never saved.
    QString FullName() const { return m_path; }
    QString Name() const;
    /// Saves to the document's file; WordError for a document without one or when writing fails.
    void Save();
    /// Saves under a new name (.docx), which becomes the document's file. WordError when another open
    /// document holds that file.
    void SaveAs(const QString& path);
    /// Closes the document (WdSaveOptions: wdSaveChanges saves first). The object is destroyed.
    void Close(int saveChanges = wdDoNotSaveChanges);
    /// No undo is kept; nothing to clear.
    void UndoClear() { }
    bool Saved() const { return !m_dirty; }

    WordBookmarks Bookmarks() { return WordBookmarks(*this); }
    WordRange Range(int start, int end);
    /// The whole story, the final paragraph mark included.
    WordRange Content();
    WordSelection& Selection() { return *m_selection; }
    WordWindow& ActiveWindow() { return m_window; }
    const WordWindow& ActiveWindow() const { return m_window; }

    // ----- formatting and objects
    WordPageSetup PageSetup();
    WordTables Tables();
    WordFields Fields();
    WordInlineShapes InlineShapes();

    // ----- for the facade's implementation files
    WordApplication& application() const { return *m_application; }
    DocModel& model() const { return *m_model; }
    /// True when field codes show for the whole window.
    bool showFieldCodes() const { return m_window.View().ShowFieldCodes(); }
    /// Every edit marks the document changed; saving clears it.
    void markDirty() { m_dirty = true; }

private:
    void write(const QString& path);

    WordApplication* m_application;
    std::unique_ptr<DocModel> m_model;
    QString m_path;
    WordWindow m_window;
    std::unique_ptr<WordSelection> m_selection;
    bool m_dirty = false;
};
