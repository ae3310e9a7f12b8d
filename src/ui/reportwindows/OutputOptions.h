#pragma once

#include "reports/ReportJob.h"

// How the preview opens: at a percentage, or fitted to the window.
struct PreviewZoom
{
    enum class Mode
    {
        Percent,
        PageWidth,
        WholePage,
    };
    Mode mode = Mode::Percent;
    int percent = 100;

    bool operator==(const PreviewZoom&) const = default;
};

// What the user chose in "Output Options" for one report run.
struct OutputOptions
{
    ReportDestination destination = ReportDestination::Preview;
    int copies = 1;
    bool collate = true;
    bool duplex = false;
    PreviewZoom zoom;
};
