/*
 * fromForms calls the function setFormsSource stored, or returns default, empty pages while none
 * is set.
 */
#include "records/WorkPages.h"

namespace {
std::function<WorkPages()>& formsSource()
{
    static std::function<WorkPages()> source;
    return source;
}
} // namespace

WorkPages WorkPages::fromForms() { return formsSource() ? formsSource()() : WorkPages {}; }

void WorkPages::setFormsSource(std::function<WorkPages()> source) { formsSource() = std::move(source); }
