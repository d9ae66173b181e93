#include "support/PythonDocx.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

} // namespace

namespace PythonDocx {

bool available()
{
    if (!QFileInfo(kPython).isExecutable())
        return false;
    QProcess process;
    process.start(kPython, { QStringLiteral("-c"), QStringLiteral("import docx") });
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString problems(const QStringList& files)
{
    static const QString script = QStringLiteral("import sys, docx\n"
                                                 "for path in sys.argv[1:]:\n"
                                                 "    try:\n"
                                                 "        docx.Document(path)\n"
                                                 "    except Exception as e:\n"
                                                 "        print(path + ': ' + repr(e))\n");
    QProcess process;
    process.start(kPython, QStringList { QStringLiteral("-c"), script } + files);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("python-docx did not run: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace PythonDocx
