#pragma once

#include <QString>

class PageCanvas;

// Places one text on the report: x > 0 is its left edge, x < 0 centres it on the 21 cm line,
// x = 0 on the 27 cm line. The width is measured in the font just set; nothing is wrapped or
// clipped, so a text wider than its line starts left of the page.
void imprime_texto(PageCanvas& report, const QString& text, const QString& font, double y, double x, int size);
