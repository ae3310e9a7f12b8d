#include "SelectAllOnFocus.h"

#include <QFocusEvent>
#include <QLineEdit>

SelectAllOnFocus::SelectAllOnFocus(QLineEdit* edit) : QObject(edit) {}

void SelectAllOnFocus::install(QLineEdit* edit)
{
    edit->installEventFilter(new SelectAllOnFocus(edit));
}

bool SelectAllOnFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    // The window getting active again, or a menu or pop-up closing, gives the focus back to the
    // control that had it: that is no new entry into the control.
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        break;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
        edit->selectAll();
    return false;
}
