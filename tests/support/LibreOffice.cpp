#include "support/LibreOffice.h"

#include "support/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

/// The user folder LibreOffice runs on, one for each test process: two conversions at once on one folder
/// collide, and CTest runs tests named for LibreOffice side by side. Each takes a copy of the profile that CTest
/// prepared for the run (QUELLON_OFFICE_PROFILE), as a first start on a new profile costs many times a
/// conversion; a test run by hand lays one out on its first conversion. A test that CTest did not name for
/// LibreOffice gets none: it would miss the label "office" by which CTest gives it the run's profile and the
/// sanitizer pass leaves it out.
bool profileUrl(QString* url, QString* error)
{
    const QString given = qEnvironmentVariable("QUELLON_OFFICE_PROFILE");
    if (given == QLatin1String("none")) {
        *error = QStringLiteral("this test starts LibreOffice, so its name must hold \"LibreOffice\": CTest then "
                                "runs it on a copy of the run's profile");
        return false;
    }
    static const QTemporaryDir folder;
    const QString profile = folder.filePath(QStringLiteral("profile"));
    static const bool ready = folder.isValid() && (given.isEmpty() || copyTree(given, profile));
    if (!ready) {
        *error = QStringLiteral("no LibreOffice profile for this test in ") + folder.path();
        return false;
    }
    *url = QUrl::fromLocalFile(profile).toString();
    return true;
}

} // namespace

namespace LibreOffice {

bool available() { return !tool("soffice").isEmpty(); }

bool pdfToTextAvailable() { return !tool("pdftotext").isEmpty(); }

QString convertedPath(const QString& document, const QString& outDir, const QString& extension)
{
    return QDir(outDir).filePath(QFileInfo(document).completeBaseName() + QLatin1Char('.') + extension);
}

QString csvFilter() { return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"); }

bool convert(const QStringList& files, const QString& filter, const QString& outDir, QString* error)
{
    QString profile;
    if (!profileUrl(&profile, error))
        return false;
    QProcess process;
    process.start(tool("soffice"),
        QStringList { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir }
            + files);
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("soffice: ") + QString::fromUtf8(process.readAllStandardError());
        process.kill();
        return false;
    }
    const QString extension = filter.section(QLatin1Char(':'), 0, 0);
    for (const QString& file : files) {
        const QString out = convertedPath(file, outDir, extension);
        if (!QFileInfo(out).isFile() || QFileInfo(out).size() == 0) {
            *error = QStringLiteral("soffice wrote no ") + out + QStringLiteral(": ")
                + QString::fromUtf8(process.readAllStandardError());
            return false;
        }
    }
    return true;
}

QString pdfText(const QString& pdf, QString* error)
{
    QProcess process;
    process.start(tool("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QStringLiteral("pdftotext: ") + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return text.remove(space);
}

QList<QStringList> readCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

} // namespace LibreOffice
