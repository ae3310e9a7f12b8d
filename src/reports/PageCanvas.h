#pragma once

#include <QString>

// What a report layout draws on. Positions and widths are in centimetres from the page's top left
// corner; y is the baseline. The first page is open before the layout runs.
class PageCanvas
{
public:
    virtual ~PageCanvas() = default;

    // Face and size stay set until the next call changes them.
    virtual void setFont(const QString& face, int sizePoints) = 0;
    // Width of the text in the font set last.
    virtual double textWidth(const QString& text) const = 0;
    virtual void gotoXY(double x, double y) = 0;
    // Draws the text with its left edge at the cursor's x and its baseline at the cursor's y.
    virtual void print(const QString& text) = 0;
    // Closes the current page and opens the next.
    virtual void newPage() = 0;
};
