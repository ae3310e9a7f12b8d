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
    m_menuBar = menuBar;
    watch(menuBar);
    connect(menuBar, &QMenuBar::hovered, this, &StatusHints::refresh);
}

void StatusHints::watchMenu(QMenu* menu)
{
    m_menus.append(menu);
    menu->installEventFilter(this);
    connect(menu, &QMenu::hovered, this, &StatusHints::refresh);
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
        if (m_hovered == widget)
            m_hovered = widget == m_window ? nullptr : widget->parentWidget();
        refresh();
        if (widget == m_menuBar)
            refreshLater();
        break;
    }
    case QEvent::MouseMove:
        // The pointer moving off an item onto the empty part of the bar ends the item's highlight,
        // and Qt says nothing about that.
        if (watched == m_menuBar)
            refreshLater();
        break;
    case QEvent::FocusOut:
    case QEvent::Timer:
        // The menu bar leaves its keyboard mode, or lets go of an item started by its access key.
        if (watched == m_menuBar)
            refreshLater();
        break;
    default:
        break;
    }
    return false;
}

void StatusHints::menuClosed()
{
    // The pointer left the window for the menu; where it rests now decides again.
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    m_hovered = under && under->window() == m_window ? under : nullptr;
    refresh();
    refreshLater();
}

bool StatusHints::inMenu() const
{
    if (highlightedItem())
        return true;
    for (const QPointer<QMenu>& menu : m_menus) {
        if (menu && menu->isVisible())
            return true;
    }
    return false;
}

const QAction* StatusHints::highlightedItem() const
{
    const QAction* item = nullptr;
    for (const QPointer<QMenu>& menu : m_menus) {
        if (menu && menu->isVisible() && menu->activeAction())
            item = menu->activeAction();
    }
    if (!item && m_menuBar)
        item = m_menuBar->activeAction();
    // The pointer passing over a disabled item of the menu bar highlights nothing.
    return item && item->isEnabled() ? item : nullptr;
}

QString StatusHints::computeHint() const
{
    if (inMenu()) {
        const QAction* item = highlightedItem();
        return item ? item->statusTip() : QString();
    }
    for (QWidget* w = m_hovered; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty() || w == m_window)
            return w->statusTip();
    }
    return QString();
}

void StatusHints::refreshLater()
{
    QMetaObject::invokeMethod(this, &StatusHints::refresh, Qt::QueuedConnection);
}

void StatusHints::refresh()
{
    const QString hint = computeHint();
    if (hint == m_current)
        return;
    m_current = hint;
    emit hintChanged(hint);
}
