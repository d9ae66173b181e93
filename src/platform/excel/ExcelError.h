#pragma once

#include <QString>

#include <stdexcept>

/// A failed call on the Excel stand-in, as an automation error was in Excel: the reports' guarded blocks
/// catch it; elsewhere it reaches the event loop's error box. what() is the UTF-8 of message().
class ExcelError : public std::runtime_error
{
public:
    enum class Reason
    {
        NoWorkbook, ///< no workbook is open (ActiveSheet, Cells, Selection on an empty application)
        FileNotFound, ///< the file to open does not exist
        BadFormat, ///< not a workbook package: a legacy .xls, a file of another kind, a damaged package
        BadReference, ///< a cell address or range text that names no cells of the sheet
        NoSelection, ///< Selection before anything was selected
        Unsupported, ///< an edit the sheet cannot take (shifting rows under formulas, pictures or tables)
        WriteFailed, ///< saving failed
        NoSuchItem, ///< a collection index out of range
    };

    ExcelError(Reason reason, const QString& message);

    Reason reason() const { return m_reason; }
    QString message() const { return m_message; }

private:
    Reason m_reason;
    QString m_message;
};
