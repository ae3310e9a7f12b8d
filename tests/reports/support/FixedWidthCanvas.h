#pragma once

#include "reports/PageCanvas.h"

#include <QString>
#include <QVector>

// Keeps every printed text with its font, left edge, baseline and 1-based page. Widths are
// deterministic (characters × size × kWidthPerCharPoint cm) so a centred text's left edge can be
// worked out by hand.
class FixedWidthCanvas : public PageCanvas
{
public:
    static constexpr double kWidthPerCharPoint = 0.02;

    struct Item
    {
        int page = 0;
        QString text;
        QString face;
        int size = 0;
        double x = 0;
        double y = 0;
    };

    void setFont(const QString& face, int sizePoints) override;
    double textWidth(const QString& text) const override;
    void gotoXY(double x, double y) override;
    void print(const QString& text) override;
    void newPage() override;

    const QVector<Item>& items() const { return m_items; }
    int pageCount() const { return m_page; }
    // Items of one page, in the order they were printed.
    QVector<Item> page(int number) const;
    // The first item with this text, or an item with page 0 when there is none.
    Item find(const QString& text) const;
    // Left edge of a text centred on a line of `line` cm at `size` points.
    static double centred(const QString& text, int size, double line);

private:
    QVector<Item> m_items;
    QString m_face;
    int m_size = 0;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
};
