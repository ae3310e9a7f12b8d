/*
 * Builds a numbered text and cuts from it the parts each screen should show, so a wrong cut shows
 * up in the characters themselves.
 */
#include "support/HelpSections.h"

QString helpText(int size)
{
    QString text;
    for (int i = 0; i < size; ++i) {
        const int column = i % 100;
        if (column == 98)
            text += QLatin1Char('\r');
        else if (column == 99)
            text += QLatin1Char('\n');
        else if (column == 0)
            text += QChar('A' + (i / 100) % 26);
        else
            text += QChar('0' + column % 10);
    }
    return text;
}

QString helpSection(const QString& text, int screen)
{
    // The end is exclusive and clamped to the text: with 2000 characters, from(1481, 2220) gives
    // the 519 from 1481 on, and from(3220, all) gives none.
    auto from = [&](int start, int end) { return text.mid(start, qMax(0, qMin<int>(end, text.size()) - start)); };
    const int all = text.size();
    switch (screen) {
    case 1:
        return from(0, 1480) + from(11480, all);
    case 2:
        return from(0, 1) + from(1481, 2220) + from(3220, all);
    case 3:
        return from(0, 1) + from(2271, 2432) + from(4652, all);
    case 4:
        return from(0, 1) + from(2431, all);
    default:
        return text;
    }
}
