#pragma once

class QWidget;

// Places a top-level window in the middle of its screen. The windows of this program are centred
// on the desktop, not over their parent, and without a window manager nobody else would do it.
void centreOnScreen(QWidget* window);
