#pragma once

class QWidget;

// Places a top-level window in the middle of its screen. The windows of this program are centred
// on the desktop, not over their parent, and without a window manager nobody else would do it.
void centreOnScreen(QWidget* window);

class QSize;

// The room a top-level window has on its screen's available area, its frame kept aside.
QSize screenRoom(const QWidget* window);

// Shrinks a window that would not fit its screen's available area (large text on a small screen),
// room kept for the window manager's frame; its layout then scrolls or packs what it holds.
// True when it had to.
bool fitOnScreen(QWidget* window);
