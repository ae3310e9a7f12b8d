/*
 * An application-wide event filter notices a modal window being hidden and passes activation to
 * the modal widget still open, or else to the main window. It only observes: each event still goes
 * on to its receiver.
 */
#include "ModalActivation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

void returnActivation(QWidget* window, QWidget* closing)
{
    QWidget* target = QApplication::activeModalWidget();
    if (!target || target == closing)
        target = window;
    if (target && target->isVisible())
        target->activateWindow();
}

ModalActivation::ModalActivation(QWidget* window) : QObject(window), m_window(window) {}

void ModalActivation::install(QWidget* window)
{
    // As a child of the window the filter is destroyed with it, and Qt then drops it from the
    // application.
    qApp->installEventFilter(new ModalActivation(window));
}

bool ModalActivation::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden by the program, not minimised by the window manager.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto* closing = static_cast<QWidget*>(watched);
    if (closing->isWindow() && closing->isModal() && closing != m_window)
        returnActivation(m_window, closing);
    return false;
}
