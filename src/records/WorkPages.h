#pragma once

#include <functional>

class HandPickWorkPage;
class QWidget;
class RangeWorkPage;
class ReviewWorkPage;
class TypeScoreWorkPage;

/// The pages a save reads and a resume refills: the range page always (its trees hold the range whatever page
/// saves), the later pages as far as the saved step goes, what is needed of the main menu (the edition and the
/// mode banners), and the records window that a resume hides.
struct WorkPages
{
    /// The no-install edition refuses to save.
    bool noInstallEdition = false;
    /// Puts the banner of a mode (1 to 8) on the wizard pages; empty without a main menu.
    std::function<void(int mode)> showModeBanner;
    RangeWorkPage* range = nullptr;
    HandPickWorkPage* handPick = nullptr;
    TypeScoreWorkPage* typeScore = nullptr;
    ReviewWorkPage* review = nullptr;
    QWidget* recordsWindow = nullptr;

    /// The program's pages, as the program has registered its forms (none before it has).
    static WorkPages fromForms();
    /// Where fromForms() takes the pages from; the program sets it with its form registry.
    static void setFormsSource(std::function<WorkPages()> source);
};
