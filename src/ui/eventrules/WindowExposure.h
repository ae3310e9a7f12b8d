#pragma once

class QWidget;

// Under a window manager a window just shown is not on the screen yet: the manager frames it first
// and the display exposes it later, and until then painting it draws nothing. Waits, at most
// `msec` milliseconds, until the window is exposed, handling everything but user input meanwhile,
// and returns whether it is.
bool waitUntilExposed(QWidget* window, int msec);
