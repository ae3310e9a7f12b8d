#pragma once

#include <QString>

// A help text of `size` characters in lines of 98 characters and CR LF, so every position holds a
// known character: a letter that changes every 100 positions, then the position's last two digits.
QString helpText(int size);

// The characters the screen shows, by the ranges of the help file's layout: the cuts said another
// way than the program says them.
QString helpSection(const QString& text, int screen);
