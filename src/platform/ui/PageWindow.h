#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

/// The size of a page restored from the system menu.
inline constexpr QSize kRestoredPageSize { 810, 630 };

/// The bounds of a restored page on a screen whose free area is `available`: 810 x 630 centred on it,
/// made smaller where the screen is and kept inside it (never at a negative position).
QRect RestoredPageBounds(const QRect& available);

/// Gives `form` a normal window with the bounds of RestoredPageBounds on its screen.
void ResetFormBounds(QWidget& form);

/// The client area a hand-over gives the next page: the source's client area, moved so that the frame around
/// it (`sourceFrame`) has its left and top at least 0. Both sides are placed by the client area, so a page
/// never shown yet, whose frame is not known, lands exactly where the source is.
QRect HandOverBounds(const QRect& sourceFrame, const QRect& sourceClient);

/// Page hand-over. A maximised source makes the target maximised and leaves its normal bounds alone;
/// otherwise the target becomes a normal window with HandOverBounds: the source's position (its frame's left
/// and top at least 0) and size. Returns true.
bool CopyFormPlacement(const QWidget& source, QWidget& target);

/// A page of the system: a top-level window created once and shown and hidden as the wizard goes on.
/// Minimising it minimises every open window of the application; bringing it back from the minimised
/// state restores them and gives the page a normal 810 x 630 window centred on the screen. Leaving the
/// maximised state (double-clicking the caption) does the same, unless the page keeps its previous bounds.
class PageWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PageWindow(QWidget* parent = nullptr);

    /// False lets leaving the maximised state return to the previous bounds (the browser pages).
    void setResetOnUnmaximize(bool reset) { m_resetOnUnmaximize = reset; }
    bool resetOnUnmaximize() const { return m_resetOnUnmaximize; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void minimiseApplication();
    void restoreApplication();
    void resetBoundsLater();

    bool m_resetOnUnmaximize = true;
    /// The other windows minimised together with this page, restored with it.
    std::vector<QPointer<QWidget>> m_minimisedWithMe;
};
