#include "platform/ui/SelectOnEntry.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

/// Selects on entry; swallows the press of the click that gave the focus, which would place the caret.
class EntrySelector : public QObject
{
public:
    explicit EntrySelector(QLineEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The press of a focusing click comes right after its focus-in.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_swallowPress = reason == Qt::MouseFocusReason;
            if (m_swallowPress || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                m_edit->selectAll();
            return false;
        }
        case QEvent::MouseButtonPress:
            if (m_swallowPress) {
                m_swallowPress = false;
                return true;
            }
            return false;
        case QEvent::FocusOut:
            m_swallowPress = false;
            return false;
        default:
            return false;
        }
    }

private:
    QLineEdit* m_edit;
    bool m_swallowPress = false;
};

} // namespace

void SelectOnEntry(QLineEdit* edit) { edit->installEventFilter(new EntrySelector(edit)); }
