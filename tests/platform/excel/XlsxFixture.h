#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

/// Builds small .xlsx files for tests: each sheet is given by the children of its <worksheet> (SpreadsheetML
/// main namespace as default, r: declared); the workbook, styles and shared strings parts are filled in.
struct XlsxFixture
{
    struct Sheet
    {
        QString name;
        QString body;
    };

    std::vector<Sheet> sheets;
    QStringList sharedStrings;
    QString definedNames; ///< children of <definedNames>; empty: none
    int activeTab = 0;
    bool calcChain = false;

    /// cellXfs of the styles part: 0 plain, 1 bold with thin borders, 2 centred, 3 yellow fill, 4 centred and
    /// wrapped.
    static QString styles();
    QByteArray bytes() const;
    /// Writes the package to `path` and returns `path`.
    QString write(const QString& path) const;
};
