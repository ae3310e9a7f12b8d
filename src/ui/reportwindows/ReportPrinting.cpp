/*
 * Draws a recorded report on a printer, one sheet per recorded page, and turns each failure into a
 * CommandError with a message for the user. The page layout is set before the painter begins,
 * because beginning already opens the first page.
 */
#include "ReportPrinting.h"

#include "common/CommandError.h"
#include "reports/PagePainter.h"
#include "reports/RecordedReport.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

void printRecordedReport(const RecordedReport& report, QPrinter& printer,
                         const std::function<void(int page)>& pageStarted)
{
    printer.setDocName(QString::fromLatin1(kPrintJobTitle));
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    report.orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString name = printer.printerName().isEmpty() ? QStringLiteral("padrão") : printer.printerName();
        throw CommandError(QStringLiteral("Não foi possível abrir a impressora %1").arg(name));
    }
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        // The first page is open since begin, so a report of 3 pages calls newPage twice. The
        // message counts from 1: a failure at index 1 names page 2.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            throw CommandError(QStringLiteral("A impressão foi interrompida na página %1").arg(i + 1));
        }
        if (pageStarted)
            pageStarted(int(i + 1));
        paintRecordedPage(painter, report.pages[i]);
    }
    if (!painter.end())
        throw CommandError(QStringLiteral("A impressão não pôde ser concluída"));
}
