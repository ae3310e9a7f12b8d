#pragma once

#include <QString>

#include <functional>

class PageCanvas;

enum class ReportDestination
{
    Printer,
    Preview,
};

enum class PageOrientation
{
    Portrait,
    Landscape,
};

// One run of a report as a command prepares it: the destination preselected in the output options,
// the paper's orientation, and the print event that draws every page. The print event is called at
// most once per run, and not at all when the user cancels.
struct ReportJob
{
    ReportDestination destination = ReportDestination::Preview;
    PageOrientation orientation = PageOrientation::Portrait;
    bool previewMaximized = true;
    // File name offered first when the user saves the report as PDF.
    QString pdfFileName;
    // The bid's process and the registered supplier's CNPJ or CPF, for signing the PDF.
    QString processo;
    QString fornecedorCnpjCpf;
    // The document's title in a saved PDF, which a viewer or a screen reader shows for it.
    QString title;
    std::function<void(PageCanvas&)> print;
};

// The report component: shows the output options, produces the pages and previews or prints them.
// Returns when the report has been printed, its preview closed, or the run abandoned. A failure in
// the print event propagates to the caller.
class ReportSystem
{
public:
    virtual ~ReportSystem() = default;
    virtual void execute(const ReportJob& job) = 0;
};
