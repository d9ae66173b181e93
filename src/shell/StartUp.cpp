/*
 * Runs the start-up's form steps in order and opens the process context, reporting each failure in
 * the error box. CreateForms appends each built form to the set before its creation handler runs,
 * so a handler sees its form already kept. A failing constructor stops the start-up, while a
 * throwing handler is only reported and the next step goes on.
 */
#include "shell/StartUp.h"

#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"

#include <QWidget>

#include <cstdio>

QString ExceptionText(const std::exception_ptr& error)
{
    try {
        // Rethrowing is the only way to reach the exception object; only std::exception carries
        // text, and any other kind yields an empty string.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

bool CreateForms(const std::vector<FormStep>& steps, FormSet& forms)
{
    for (const FormStep& step : steps) {
        try {
            forms.push_back(step.create());
        } catch (...) {
            ShowExceptionBox(ExceptionText(std::current_exception()));
            // Forms built by earlier steps stay in the set; only the later steps are skipped.
            return false;
        }
        if (!step.onCreate)
            continue;
        try {
            if (!step.onCreate())
                return false;
        } catch (...) {
            ShowExceptionBox(ExceptionText(std::current_exception()));
        }
    }
    return true;
}

std::unique_ptr<AppContext> OpenProcessContext(const QStringList& arguments)
{
    QString refusal;
    auto context = AppContext::createForProcess(arguments, &refusal);
    if (!context) {
        // A teacher who started the program from the desktop sees no terminal: the box says it as well.
        std::fputs(qPrintable(refusal + QLatin1Char('\n')), stderr);
        ShowMsgBox(QStringLiteral("Quellon命題系統"), refusal, 16);
    }
    return context;
}
