/*
 * Works out which status tip applies now and emits hintChanged only when its text changes. Enter
 * and Leave events move m_hovered, menu signals set m_inMenu and m_menuAction, and both paths end
 * in refresh(), which compares computeHint() with m_current. While m_inMenu is set, the menu's
 * action takes precedence over the hovered widget.
 */
#include "StatusHints.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

StatusHints::StatusHints(QWidget* window) : QObject(window), m_window(window)
{
    watch(window);
}

void StatusHints::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

void StatusHints::watchMenuBar(QMenuBar* menuBar)
{
    watch(menuBar);
    connect(menuBar, &QMenuBar::hovered, this, &StatusHints::menuHighlighted);
}

void StatusHints::watchMenu(QMenu* menu)
{
    menu->installEventFilter(this);
    connect(menu, &QMenu::hovered, this, &StatusHints::menuHighlighted);
    connect(menu, &QMenu::aboutToHide, this, &StatusHints::menuClosed);
}

void StatusHints::setHint(QWidget* widget, const QString& hint)
{
    widget->setStatusTip(hint);
    refresh();
}

bool StatusHints::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Consumed here, so Qt's own tool tip and status tip handling does not run for a watched
    // widget.
    case QEvent::ToolTip:
    case QEvent::StatusTip:
        return true;
    case QEvent::Enter:
        if (qobject_cast<QMenu*>(watched) == nullptr) {
            m_hovered = static_cast<QWidget*>(watched);
            refresh();
        }
        break;
    case QEvent::Leave: {
        auto* widget = static_cast<QWidget*>(watched);
        // With a popup open, the pointer may have left the bar for its menu, so menu mode stays
        // on.
        if (qobject_cast<QMenuBar*>(widget) && QApplication::activePopupWidget() == nullptr)
            m_inMenu = false;
        // Moving from a child back onto its parent brings the parent no new Enter, so the parent
        // is made current here.
        if (m_hovered == widget)
            m_hovered = widget == m_window ? nullptr : widget->parentWidget();
        refresh();
        break;
    }
    default:
        break;
    }
    return false;
}

void StatusHints::menuHighlighted(QAction* action)
{
    m_menuAction = action;
    m_inMenu = true;
    refresh();
}

void StatusHints::menuClosed()
{
    m_inMenu = false;
    m_menuAction = nullptr;
    // The pointer left the window for the menu; where it rests now decides again.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    m_hovered = under && under->window() == m_window ? under : nullptr;
    refresh();
}

QString StatusHints::computeHint() const
{
    if (m_inMenu)
        return m_menuAction ? m_menuAction->statusTip() : QString();
    // The nearest non-empty tip wins; the walk stops at m_window even if its tip is empty.
    for (QWidget* w = m_hovered; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty() || w == m_window)
            return w->statusTip();
    }
    return QString();
}

void StatusHints::refresh()
{
    const QString hint = computeHint();
    if (hint == m_current)
        return;
    m_current = hint;
    emit hintChanged(hint);
}
