#include "HiddenFocusGuard.h"

#include <QEvent>
#include <QWidget>

HiddenFocusGuard::HiddenFocusGuard(QWidget* area) : QObject(area), m_area(area) {}

HiddenFocusGuard* HiddenFocusGuard::install(QWidget* area)
{
    auto* guard = new HiddenFocusGuard(area);
    for (QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        guard->watch(control);
    return guard;
}

void HiddenFocusGuard::watch(QWidget* control)
{
    control->installEventFilter(this);
}

bool HiddenFocusGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide)
        return false;
    auto* control = static_cast<QWidget*>(watched);
    // Hidden by a handler, not with the whole window (minimised): the focus comes back there.
    if (!control->isHidden())
        return false;
    // Qt moves the focus on only after this event, so taking it here leaves nothing to move.
    QWidget* focus = control->window()->focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus)))
        m_area->setFocus(Qt::OtherFocusReason);
    return false;
}
