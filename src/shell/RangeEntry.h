#pragma once

#include <QString>

class QWidget;

/// What the main menu asks of the range page: the mode of a new composition, clearing and loading the page,
/// the command-line argument it keeps, and the unattended remedial run.
class RangeEntry
{
public:
    virtual ~RangeEntry() = default;

    virtual QWidget& page() = 0;
    virtual void setComposeMode(const QString& mode) = 0;
    /// Clears the range page and loads its subject tree.
    virtual void initRangeSelection() = 0;
    virtual QString commandLineArg() const = 0;
    virtual void setFromRemedyFile(bool value) = 0;
    /// Builds the remedial paper of the file named by the command-line argument; ends the application
    /// itself when the file cannot be used.
    virtual void remedyOutput() = 0;
};
