#pragma once

#include <QStringList>

/// Tells the teacher, once for each file, that reading a question document, template or workbook dropped its
/// links to outside files (a linked picture, an attached template, a field that fetches a file): the papers
/// made from it no longer fetch anything when they open. "已移除外部連結:" + the file, caption "輸出試卷",
/// flags 64.
void ShowRemovedLinks(const QStringList& files);

/// Tells the teacher, once for each file, that a question document or template held content of another document
/// embedded in it (HTML, RTF, a document inside the document), which Word alone converts and the papers made from
/// it leave out. "無法列印內嵌的內容:" + the file, caption "輸出試卷", flags 64.
void ShowEmbeddedContent(const QStringList& files);
