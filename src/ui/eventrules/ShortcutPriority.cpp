/*
 * Handles ShortcutOverride, the event Qt sends to the focus widget before it tries shortcuts, and
 * withholds it from the widget when the keys match an enabled action.
 */
#include "ShortcutPriority.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

ShortcutPriority::ShortcutPriority(QList<QAction*> actions, QObject* parent) : QObject(parent)
{
    // Kept as QPointers, so an action deleted later reads as null and is passed over.
    for (QAction* action : actions)
        m_actions.append(action);
}

void ShortcutPriority::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool ShortcutPriority::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QPointer<QAction>& action : m_actions) {
        if (action && action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed) {
            // Not accepted: the shortcut map gets the key before the edit does.
            event->ignore();
            return true;
        }
    }
    return false;
}
