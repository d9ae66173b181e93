#pragma once

#include "platform/os/Launcher.h"

#include <QList>

/// Records every launch instead of touching the desktop; `succeed` decides what each call reports.
class RecordingLauncher : public Launcher
{
public:
    struct Call
    {
        QString target;       ///< the document, folder, URL or program
        QStringList arguments;
        bool program = false; ///< startProgram rather than openDocument
        bool hidden = false;
    };

    bool openDocument(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments, bool hidden) override;

    QList<Call> calls;
    bool succeed = true;
};
