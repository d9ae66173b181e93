#include "shell/StartUp.h"

#include "platform/ui/MessageService.h"

#include <QWidget>

QString ExceptionText(const std::exception_ptr& error)
{
    try {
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
