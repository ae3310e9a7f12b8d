/*
 * Records printed texts instead of drawing them: font, position and page are state that print
 * copies into each item, so they must be set first.
 */
#include "FixedWidthCanvas.h"

void FixedWidthCanvas::setFont(const QString& face, int sizePoints)
{
    m_face = face;
    m_size = sizePoints;
}

double FixedWidthCanvas::textWidth(const QString& text) const
{
    // 10 characters at 12 points give 10 × 12 × 0.02 = 2.4 cm.
    return text.size() * m_size * kWidthPerCharPoint;
}

void FixedWidthCanvas::gotoXY(double x, double y)
{
    m_x = x;
    m_y = y;
}

void FixedWidthCanvas::print(const QString& text)
{
    // The position does not advance, so a second print without gotoXY lands on the same spot.
    m_items.append({m_page, text, m_face, m_size, m_x, m_y});
}

void FixedWidthCanvas::newPage()
{
    ++m_page;
}

QVector<FixedWidthCanvas::Item> FixedWidthCanvas::page(int number) const
{
    QVector<Item> out;
    for (const Item& item : m_items) {
        if (item.page == number)
            out.append(item);
    }
    return out;
}

FixedWidthCanvas::Item FixedWidthCanvas::find(const QString& text) const
{
    for (const Item& item : m_items) {
        if (item.text == text)
            return item;
    }
    return {};
}

double FixedWidthCanvas::centred(const QString& text, int size, double line)
{
    // Negative when the text is wider than the line.
    return (line - text.size() * size * kWidthPerCharPoint) / 2.0;
}
