/*
 * Checks generated .docx files by opening them with the python-docx library in the system Python.
 * available() tells whether the library imports. refused() passes all files to one script run and
 * turns each printed line into one refusal.
 */
#include "support/PythonDocx.h"

#include <QProcess>

namespace {

// A fixed interpreter path, so tests use the system Python whatever PATH holds.
const QString kPython = QStringLiteral("/usr/bin/python3");

/// Opens each file named on the command line; prints "file<TAB>error" for each one it cannot open.
const QString kScript = QStringLiteral("import sys, docx\n"
                                       "for path in sys.argv[1:]:\n"
                                       "    try:\n"
                                       "        docx.Document(path)\n"
                                       "    except Exception as e:\n"
                                       "        print(path + '\\t' + repr(e).replace('\\n', ' '))\n");

} // namespace

namespace PythonDocx {

bool available()
{
    QProcess process;
    process.start(kPython, { QStringLiteral("-c"), QStringLiteral("import docx") });
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList refused(const QStringList& files)
{
    QProcess process;
    // All files go to one interpreter start; the five-minute limit covers the whole list.
    process.start(kPython, QStringList { QStringLiteral("-c"), kScript } + files);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return { QStringLiteral("python-docx did not run: ") + QString::fromUtf8(process.readAllStandardError()) };
    // Each remaining line is one file and its error separated by a tab; an empty list means every
    // file opened.
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace PythonDocx
