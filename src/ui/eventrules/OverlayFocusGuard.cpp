/*
 * Two mechanisms keep the focus on a shown overlay: a key filter swallows Tab and Backtab, and a
 * handler for the application's focusChanged signal takes back focus that arrives by another way.
 */
#include "OverlayFocusGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

OverlayFocusGuard::OverlayFocusGuard(QWidget* overlay) : QObject(overlay), m_overlay(overlay)
{
    connect(qApp, &QApplication::focusChanged, this, &OverlayFocusGuard::focusChanged);
}

void OverlayFocusGuard::install(QWidget* overlay)
{
    overlay->installEventFilter(new OverlayFocusGuard(overlay));
}

bool OverlayFocusGuard::overlayShown() const
{
    return m_overlay && !m_overlay->isHidden() && m_overlay->isVisible();
}

bool OverlayFocusGuard::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !overlayShown())
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Taken before Qt moves the focus on; Ctrl+Tab included, which a text box also passes on.
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

void OverlayFocusGuard::focusChanged(QWidget*, QWidget* now)
{
    // Taking the focus back emits focusChanged again; the test for the overlay itself ends that
    // second call.
    if (!now || now == m_overlay || !overlayShown())
        return;
    // isAncestorOf stops at window boundaries, so focus inside a separate dialog is left alone.
    QWidget* area = m_overlay->parentWidget();
    if (area && (now == area || area->isAncestorOf(now)))
        m_overlay->setFocus(Qt::OtherFocusReason);
}
