/*
 * Builds a report job for tests; nothing is drawn or counted until the job's print function is
 * called.
 */
#include "ReportSamples.h"

#include "reports/PageCanvas.h"
#include "reports/PrintText.h"

ReportJob samplePagesJob(ReportDestination destination, PageOrientation orientation, int pages, int& runs)
{
    ReportJob job;
    job.destination = destination;
    job.orientation = orientation;
    job.pdfFileName = QStringLiteral("conferencia.pdf");
    // The page count is copied but `runs` is held by reference, so the caller's counter must
    // outlive the job.
    job.print = [pages, &runs](PageCanvas& canvas) {
        ++runs;
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                canvas.newPage();
            imprime_texto(canvas, QStringLiteral("PAGINA%1").arg(page), QStringLiteral("Arial"), 3.0, 2.0, 20);
        }
        imprime_texto(canvas, QStringLiteral("FIM"), QStringLiteral("Arial"), 20.0, 12.0, 20);
    };
    return job;
}
