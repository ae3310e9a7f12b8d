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
