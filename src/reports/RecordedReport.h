#pragma once

#include "reports/ReportJob.h"

#include <QList>
#include <QSizeF>
#include <QString>

// One text as the layout placed it: the face and size it was set in, its left edge x and its
// baseline y, both in centimetres from the page's top left corner.
struct PlacedText
{
    QString text;
    QString face;
    int size = 0;
    double x = 0;
    double y = 0;

    bool operator==(const PlacedText&) const = default;
};

struct RecordedPage
{
    QList<PlacedText> items;

    // The page's texts as a reader takes them in: lines from top to bottom, each from left to
    // right. Texts whose baselines lie less than a millimetre apart share a line, as a column of
    // figures set in another size does. Blank texts are left out. Indexes into items.
    QList<QList<qsizetype>> readingLines() const;
    // The same as text: texts of a line apart by a tab, lines by a line feed, each text without
    // the blanks around it.
    QString readingText() const;
};

// Every page of one report run. The layout runs once into this; preview, printer and PDF all
// paint from it, so what is seen is what is printed.
struct RecordedReport
{
    PageOrientation orientation = PageOrientation::Portrait;
    QList<RecordedPage> pages;

    // A4, turned as the orientation says.
    QSizeF pageSizeCm() const;
};
