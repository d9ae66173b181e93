/*
 * Walks the types in `typeLines` order and, within each type, the selection in its own order, so
 * the entries come out in paper order and `line` indexes back into `selection`.
 */
#include "review/PaperPreviewPlan.h"

#include "common/TextHelpers.h"

namespace PaperPreviewPlan {

std::vector<Entry> entries(const QStringList& typeLines, const QStringList& selection)
{
    std::vector<Entry> out;
    int typeNo = 0;
    int number = 0;
    QString lastHeading;
    bool anyHeading = false;
    for (const QString& typeLine : typeLines) {
        const QString code = GetCsvField(typeLine, 1);
        const QString typeName = GetCsvField(typeLine, 2);
        QString name = GetCsvField(typeLine, 3);
        if (typeName.left(12) == name)
            name = typeName;
        QString heading;
        bool placed = false;
        for (int i = 0; i < selection.size(); ++i) {
            if (GetCsvField(selection[i], 1) != code)
                continue;
            if (!placed) {
                placed = true;
                // Only a type's first placed question can open a heading. A repeat of the last
                // heading name keeps typeNo and continues number, so two 選擇題 types of 2 questions
                // each are numbered 1 to 4 under one heading.
                if (!anyHeading || name != lastHeading) {
                    ++typeNo;
                    number = 0;
                    heading = NumberToChineseText(QString::number(typeNo), QStringLiteral("2")) + QStringLiteral("、")
                        + name;
                    lastHeading = name;
                    anyHeading = true;
                }
            }
            out.push_back({ i, ++number, heading });
            heading.clear();
        }
    }
    return out;
}

} // namespace PaperPreviewPlan
