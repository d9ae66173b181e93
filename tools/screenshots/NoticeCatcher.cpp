/*
 * Polls every 20 ms for the active modal message box: the awaited text is grabbed as an image and
 * accepted, and any other box is recorded by title and text, then dismissed.
 */
#include "NoticeCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

NoticeCatcher::NoticeCatcher(QString awaited)
    : m_awaited(std::move(awaited))
{
    // The boxes are modal: they run their own event loop, in which this timer still fires.
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &NoticeCatcher::look);
}

void NoticeCatcher::look()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    if (box->text() == m_awaited) {
        // The grab comes before the click, while the box is still drawn; the text must match
        // exactly.
        m_picture = box->grab().toImage();
        if (QPushButton* button = box->defaultButton())
            button->click();
        else
            box->reject();
        return;
    }
    m_others << box->windowTitle() + QStringLiteral(": ") + box->text();
    if (QAbstractButton* button = box->escapeButton())
        button->click();
    else
        box->reject();
}
