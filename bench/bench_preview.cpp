// Times the preview of the product listing of a large bid, from the recorded pages to the window
// painted: opening it at page width, then jumping to the last page. The layout is timed too, as the
// user waits for it before the window opens. Runs offscreen.
// Usage: bench_preview [products [description-lines]]   (defaults 10000 30000)

#include "common/CommandError.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "reports/RecordingCanvas.h"
#include "reports/ReportLayouts.h"
#include "ui/reportwindows/ReportPreview.h"
#include "SyntheticBid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long products = argc > 1 ? std::max(1L, std::strtol(argv[1], nullptr, 10)) : 10000;
    const long descriptions = argc > 2 ? std::max(1L, std::strtol(argv[2], nullptr, 10)) : 30000;

    QTemporaryDir dir;
    if (!dir.isValid() || !writeSyntheticBid(dir.path(), products, descriptions)) {
        std::fprintf(stderr, "cannot write the synthetic medium\n");
        return 1;
    }
    const Medium medium(dir.path());
    QuotationState state;
    NullProgress progress;
    const ReportHeaderTexts header{QStringLiteral("PREFEITURA MUNICIPAL DE SERRA DOS MANACÁS"),
                                   QStringLiteral("PAPELARIA CENTRAL LTDA"), QStringLiteral("04520/26"),
                                   QStringLiteral("PREGÃO PRESENCIAL")};
    try {
        cria_tab_produtos(state, medium, progress);
        carrega_matriz(state, medium, progress, QStringLiteral("P"));
    } catch (const CommandError& error) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error.text()));
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    RecordingCanvas canvas(PageOrientation::Portrait);
    state.tipo_relat = QStringLiteral("L");
    RvSystem1Print(canvas, state, header);
    const RecordedReport report = canvas.takeReport();
    const double layoutMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    ReportPreview window(report, PreviewZoom{PreviewZoom::Mode::PageWidth, 100}, false);
    window.resize(1280, 960);
    window.show();
    // Painting the window into an image runs every paint event the screen would.
    const QPixmap first = window.grab();
    const double openMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    window.goToPage(int(report.pages.size()) - 1);
    const QPixmap last = window.grab();
    const double lastMs = timer.nsecsElapsed() / 1e6;

    std::printf("pages %lld (%lldx%lld painted)\n", static_cast<long long>(report.pages.size()),
                static_cast<long long>(first.width()), static_cast<long long>(first.height()));
    std::printf("layout      %8.1f ms\n", layoutMs);
    std::printf("open        %8.1f ms\n", openMs);
    std::printf("last page   %8.1f ms\n", lastMs);
    std::printf("total       %8.1f ms (layout and open)\n", layoutMs + openMs);
    return last.isNull() ? 1 : 0;
}
