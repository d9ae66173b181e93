#include "platform/ui/ControlExits.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace {

/// Follows the focus of the whole application: the widget that last had the focus in each window, and the
/// registered controls whose exits it reports.
class ExitTracker : public QObject
{
public:
    /// The tracker of the running application, made at the first use; null once the application is gone.
    static ExitTracker* instance(bool make)
    {
        static QPointer<ExitTracker> tracker;
        if (!tracker && make && qApp)
            tracker = new ExitTracker(qApp);
        return tracker;
    }

    int add(QWidget* control, std::function<void()> handler)
    {
        m_entries.push_back({ ++m_lastId, control, std::move(handler) });
        return m_lastId;
    }

    void remove(int id)
    {
        std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
    }

private:
    struct Entry
    {
        int id;
        QPointer<QWidget> control;
        std::function<void()> handler;
    };

    explicit ExitTracker(QObject* parent)
        : QObject(parent)
    {
        if (QWidget* focus = QApplication::focusWidget())
            m_lastFocus.emplace_back(focus->window(), focus);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    }

    static bool inside(const QWidget* control, const QWidget* widget)
    {
        return widget && (widget == control || control->isAncestorOf(widget));
    }

    /// The widget that had the focus in `window` before `now`, which takes its place.
    QWidget* replaceLastFocus(QWidget* window, QWidget* now)
    {
        std::erase_if(m_lastFocus, [](const auto& last) { return last.first.isNull(); });
        for (auto& [lastWindow, widget] : m_lastFocus) {
            if (lastWindow == window)
                return std::exchange(widget, now).data();
        }
        m_lastFocus.emplace_back(window, now);
        return nullptr;
    }

    void focusMoved(QWidget* now)
    {
        // The focus leaving the application moves nothing inside a window; a box, popup or other window keeps
        // a last focus of its own.
        if (!now)
            return;
        QWidget* window = now->window();
        QWidget* previous = replaceLastFocus(window, now);
        if (!previous || previous == now)
            return;
        std::vector<int> exited;
        for (const Entry& entry : m_entries) {
            if (entry.control && entry.control->window() == window && inside(entry.control, previous)
                && !inside(entry.control, now))
                exited.push_back(entry.id);
        }
        // A handler may add or remove handlers, or move the focus again (which is reported on its own).
        for (const int id : exited) {
            const auto entry = std::find_if(
                m_entries.begin(), m_entries.end(), [id](const Entry& candidate) { return candidate.id == id; });
            if (entry == m_entries.end() || !entry->control)
                continue;
            const std::function<void()> handler = entry->handler;
            handler();
        }
    }

    std::vector<Entry> m_entries;
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_lastFocus;
    int m_lastId = 0;
};

} // namespace

ControlExits::~ControlExits()
{
    ExitTracker* tracker = ExitTracker::instance(false);
    for (const int id : m_ids) {
        if (tracker)
            tracker->remove(id);
    }
}

void ControlExits::add(QWidget* control, std::function<void()> handler)
{
    Q_ASSERT(control && qApp);
    m_ids.push_back(ExitTracker::instance(true)->add(control, std::move(handler)));
}
