#pragma once

#include <QString>
#include <QStringList>

/// The statements of saved work and paper management. Every value is a bound parameter; the table and column
/// names are the record tables' own.
namespace RecordSql {

/// The record tables a saved work has rows in, in the order a delete empties them (RecMaster last).
QStringList workTables();

// Saving: the key row, then the master row's completion and the detail rows (:key and the named values).
QString insertMaster();
QString completeMaster();
QString insertLesson();
QString insertVariable();
/// :row and the 33 cells :c00 .. :c32.
QString insertTypeGridRow();
QString insertListRow();
/// :data_type, :row and the five cells :c00 .. :c04.
QString insertWeightRow();
/// :row and the 16 cells :c00 .. :c15.
QString insertPaperTypeRow();
QString insertFilterRow();
/// Deletes a saved work's rows from one of workTables().
QString deleteWorkRows(const QString& table);

// Resuming and the records window.
QString readMaster();
QString readLessons();
QString readVariables();
/// One selection list (:digit "2", "3" or "4") with each question's lesson key as it is in the bank now.
QString readList();
QString readFilters();
QString readPaperTypeRows();
QString readTypeGrid();
QString readWeights();
QString readQuestion();
QString listWorks();

// Paper management.
QString paperManagementLevel();
QString volumes();
/// The papers of a level and subject whose class-term list holds one of the volumes :terms (a bound list).
QString papers();
QString deletePaper();

} // namespace RecordSql
