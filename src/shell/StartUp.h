#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class AppContext;
class QWidget;

/// One form of the start-up order: its constructor, then its creation handler, run right after it.
struct FormStep
{
    QString name;
    /// Builds the form; the start-up keeps it for the whole run. An exception ends the start-up.
    std::function<std::unique_ptr<QWidget>()> create;
    /// The creation handler (may be empty). False ends the program at once, with exit code 0; an exception is
    /// shown in the error box and the start-up goes on with the next form.
    std::function<bool()> onCreate;
};

/// The forms built at start-up, in creation order; they live until the program ends.
using FormSet = std::vector<std::unique_ptr<QWidget>>;

/// Creates the forms in the given order into `forms`, each creation handler right after its constructor.
/// An exception escaping a constructor is shown in the error box and ends the start-up: the later forms are not
/// created. Returns false when the start-up ended early (the program then ends with exit code 0).
bool CreateForms(const std::vector<FormStep>& steps, FormSet& forms);

/// The text an escaped exception shows in the error box (empty for an exception of unknown kind).
QString ExceptionText(const std::exception_ptr& error);

/// The program's context, made from the process. When its private temporary folder is refused, the refusal is
/// written on standard error and shown in the error box, and the result is null: the program then ends with
/// status 1.
std::unique_ptr<AppContext> OpenProcessContext(const QStringList& arguments);
