/*
 * Sizes and places top-level windows against the available area of their screen, or of the primary
 * one. With no screen at all, nothing is moved or resized.
 */
#include "ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize screenRoom(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // A frame's title bar and borders, before the window manager has told them.
    constexpr int kFrameWidth = 16;
    constexpr int kFrameHeight = 40;
    // An available area of 1024 by 768 leaves 1008 by 728.
    return screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight);
}

bool fitOnScreen(QWidget* window)
{
    const QSize room = screenRoom(window);
    if (room.isEmpty())
        return false;
    const QSize size = window->size();
    if (size.width() <= room.width() && size.height() <= room.height())
        return false;
    // The size hint is capped at the room too: width 1200, room 1008 and hint 1100 give 1008.
    window->resize(size.boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room)));
    return true;
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
