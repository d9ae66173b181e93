#pragma once

#include <QString>

#include <stdexcept>

/// A failed call on the Word stand-in, as an automation error was in Word: the builders' guarded
/// blocks catch it; elsewhere it reaches the event loop's error box. what() is the UTF-8 of message().
class WordError : public std::runtime_error
{
public:
    enum class Reason
    {
        NoDocument, ///< no document is open
        FileNotFound, ///< a file to open or insert does not exist
        BadFormat, ///< not a Word package (a legacy .doc, a damaged file)
        BookmarkMissing, ///< GoTo or InsertFile names a bookmark the document lacks
        BadValue, ///< an argument outside what the member accepts
        TableSize, ///< a table with fewer than one row or column
        FileLocked, ///< the target is the file of another open document
        WriteFailed, ///< saving failed
        NoSuchItem, ///< a collection index out of range
    };

    WordError(Reason reason, const QString& message);
    /// A BadValue error: `value` given for `member`.
    static WordError badValue(const char* member, double value);

    Reason reason() const { return m_reason; }
    QString message() const { return m_message; }

private:
    Reason m_reason;
    QString m_message;
};
