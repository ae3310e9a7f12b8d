// Times the report engine on a long listing: 10,000 rows of 7 texts at 32 rows a page, recorded
// once (with a centred three-line header on every page), then written as PDF. No window opens.
// Usage: bench_reports [rows]   (default 10000)

#include "reports/PdfOutput.h"
#include "reports/PrintText.h"
#include "reports/RecordingCanvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Rows are placed by index alone: row % 32 gives the slot on the page, and slot 0 starts a new
// one. 10000 rows fill 312 pages and leave 16 rows on a 313th.
void drawListing(PageCanvas& canvas, int rows)
{
    const QString arial = QStringLiteral("Arial");
    for (int row = 0; row < rows; ++row) {
        const int onPage = row % 32;
        if (onPage == 0) {
            // Row 0 draws on the page the canvas already has. From row 32 on, the continuation
            // line must come before newPage(), so that it lands on the page being left; the last
            // page gets none.
            if (row > 0) {
                imprime_texto(canvas, QStringLiteral("=====     continua     ====="), arial, 27, 10, 8);
                canvas.newPage();
            }
            imprime_texto(canvas, QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO"), arial, 1.0, -1, 14);
            imprime_texto(canvas, QStringLiteral("FORNECEDOR DE TESTE LTDA"), arial, 1.6, -1, 14);
            imprime_texto(canvas, QStringLiteral("PROCESSO 123/2024   -   PREGÃO"), arial, 2.4, -1, 12);
        }
        // Slots run from 6.0 to 6.0 + 0.6 * 31 = 24.6, which keeps the last row above the
        // continuation line at 27.
        const double y = 6.0 + 0.6 * onPage;
        imprime_texto(canvas, QString::number(row + 1), arial, y, 1, 9);
        imprime_texto(canvas, QStringLiteral("PRODUTO NÚMERO %1 DA LISTA").arg(row + 1), arial, y, 3, 9);
        imprime_texto(canvas, QStringLiteral("UNIDADE"), arial, y, 10, 9);
        // Padded to three digits, so row 7 gives 1.007 and row 1000 starts over at 1.000.
        imprime_texto(canvas, QStringLiteral("1.%1").arg(row % 1000, 3, 10, QLatin1Char('0')), arial, y, 14, 9);
        imprime_texto(canvas, QStringLiteral("%1,2500").arg(row % 997), arial, y, 16, 9);
        imprime_texto(canvas, QStringLiteral("%1,50").arg(row * 3 % 10007), arial, y, 18.5, 8);
        // The seventh text is centred, so every row also measures a width.
        imprime_texto(canvas, QStringLiteral("MARCA %1").arg(row % 53), arial, y + 0.3, 0, 8);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is built, since Qt picks its platform plugin there; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is no number parses as 0 and is raised to 1, so there is a page to divide by
    // below.
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    QElapsedTimer timer;
    timer.start();
    RecordingCanvas canvas(PageOrientation::Portrait);
    drawListing(canvas, rows);
    const RecordedReport report = canvas.takeReport();
    const qint64 recordNs = timer.nsecsElapsed();

    // Restarted so that the PDF figure leaves out the recording.
    timer.restart();
    const QByteArray pdf = reportToPdf(report, QStringLiteral("ReportPrinter Report"));
    const qint64 pdfNs = timer.nsecsElapsed();

    const double pages = double(report.pages.size());
    std::printf("rows %d, pages %d, texts %lld\n", rows, int(pages), qint64(rows) * 7 + qint64(pages) * 4);
    std::printf("record: %8.1f ms total, %6.3f ms per page\n", recordNs / 1e6, recordNs / 1e6 / pages);
    std::printf("pdf:    %8.1f ms total, %6.3f ms per page, %lld bytes\n", pdfNs / 1e6, pdfNs / 1e6 / pages,
                qint64(pdf.size()));
    return 0;
}
