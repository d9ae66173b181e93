#pragma once

#include "shell/StartUp.h"

#include <memory>
#include <vector>

class HandPickPageTarget;
class LayoutPageTarget;
struct LayoutPageLinks;
class RangeIntensifyEntry;
class RangePageEntry;
class TForm32;
class TForm51;
class TForm52;
class TForm54;
class TFormQUES2;
class TFormQUES3;
class TFormQUES4;
class TFormRange;
class TypeScorePageTarget;
class WordApplication;

/// What joins the program's pages besides the forms themselves; lives as long as the forms.
struct PageLinks
{
    TFormRange* rangePage = nullptr;
    TForm32* handPickPage = nullptr;
    TFormQUES2* typeScorePage = nullptr;
    TFormQUES4* layoutPage = nullptr;
    TFormQUES3* reviewPage = nullptr;
    /// The Words of the one-step papers, open with their documents until the program ends.
    std::vector<std::unique_ptr<WordApplication>> oneStepWords;
    std::unique_ptr<RangePageEntry> range;
    std::unique_ptr<TypeScorePageTarget> typeScore;
    std::unique_ptr<HandPickPageTarget> handPick;
    TForm54* practicePage = nullptr;
    std::unique_ptr<RangeIntensifyEntry> intensify;
    std::unique_ptr<LayoutPageTarget> layout;
    /// What the layout page reaches; the review page joins it when it is created.
    std::unique_ptr<LayoutPageLinks> layoutLinks;
    TForm52* records = nullptr;
    TForm51* paperSubjects = nullptr;
    PageLinks();
    ~PageLinks();
};

/// The program's forms in their start-up order (main menu, auxiliary papers, range page, hand-pick page, type/score
/// page with its
/// difficulty and percentage dialogs, layout page, review page, paper preview, progress window, material library,
/// reading corner, strengthening-practice lookup, practice-paper browser; the pages of the other areas join in their
/// places when they are built), each registered in Forms() and joined to the pages it hands over to as it is created.
std::vector<FormStep> ProgramFormSteps(PageLinks& links);

/// Creates the forms, hands the command-line argument to the range page and shows the main menu; a connection
/// failure is said once however many forms meet it. False when the start-up ended early.
bool StartProgram(PageLinks& links, FormSet& forms);

/// Starts the program: creates the forms, hands the command-line argument to the range page, shows the main
/// menu and runs the event loop until the menu is closed. Returns the exit code (0, also when the start-up
/// ended early).
int RunProgram();
