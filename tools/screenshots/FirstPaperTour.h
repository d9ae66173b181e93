#pragma once

#include "shell/ProgramForms.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

/// Goes through a first paper on the program's own pages, as a teacher does, and takes a picture of each page:
/// the main menu and its 自動出題; mathematics 三上 with the two lessons of unit 2 on the range page; counts and scores
/// of four question types on the type/score page; the review page as drawn; a paper name on the layout page and
/// its output; the notice that closes the output run.
class FirstPaperTour
{
public:
    /// The pictures are written into `out`; the program's forms are created at once.
    explicit FirstPaperTour(const QDir& out);
    ~FirstPaperTour();

    /// Goes through the pages; false when a page did not do what the tour expects (see failures()).
    bool run();
    const QStringList& failures() const { return m_failures; }
    /// The picture files written, in the order of the pages.
    const QStringList& written() const { return m_written; }

private:
    bool rangePage();
    bool typeScorePage();
    bool reviewPage();
    bool layoutPage();
    bool closingNotice();

    bool tick(const char* treeName, const QString& caption);
    bool typeInto(int col, const char* typeCode, const QString& text);
    bool click(QWidget* page, const char* button);
    bool shown(QWidget* page, const char* what);
    bool picture(QWidget* window, const QString& name);
    bool picture(const QImage& image, const QString& name);
    bool fail(const QString& failure);

    QDir m_out;
    PageLinks m_links;
    FormSet m_forms;
    bool m_created = false;
    QStringList m_failures;
    QStringList m_written;
};
