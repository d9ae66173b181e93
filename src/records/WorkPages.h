#pragma once

class QWidget;
class TForm32;
class TFormMenu2;
class TFormRange;
class TFormQUES2;
class TFormQUES3;

/// The pages a save reads and a resume refills: the range page always (its trees hold the range whatever page
/// saves), the later pages as far as the saved step goes, the main menu for the edition flag and the mode
/// banners, and the records window that a resume hides.
struct WorkPages
{
    TFormMenu2* menu = nullptr;
    TFormRange* range = nullptr;
    TForm32* handPick = nullptr;
    TFormQUES2* typeScore = nullptr;
    TFormQUES3* review = nullptr;
    QWidget* recordsWindow = nullptr;

    /// The program's pages, from the form registry.
    static WorkPages fromForms();
};
