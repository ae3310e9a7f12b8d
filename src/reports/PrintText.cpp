/*
 * Places one text, setting the font before measuring because centring needs the width: 5 cm on the
 * 21 cm line starts at 8.
 */
#include "PrintText.h"

#include "PageCanvas.h"

void imprime_texto(PageCanvas& report, const QString& text, const QString& font, double y, double x, int size)
{
    report.setFont(font, size);
    double left = x;
    if (x < 0)
        left = (21.0 - report.textWidth(text)) / 2.0;
    else if (x == 0)
        left = (27.0 - report.textWidth(text)) / 2.0;
    report.gotoXY(left, y);
    report.print(text);
}
