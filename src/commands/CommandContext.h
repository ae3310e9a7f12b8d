#pragma once

#include "reports/ReportLayouts.h"

#include <functional>

class Medium;
class ProgressReporter;
class Prompter;
class ReportSystem;
struct QuotationState;

// What every menu command works on. The window builds one per command, since the progress window
// it reports to comes after the window itself.
struct CommandContext
{
    QuotationState& state;
    const Medium& medium;
    Prompter& prompter;
    ProgressReporter& progress;
};

// Where a report command sends its pages, and the header labels' texts, read when the pages are
// drawn so that a supplier just changed shows at once.
struct ReportRun
{
    ReportSystem& reports;
    std::function<ReportHeaderTexts()> header;
};
