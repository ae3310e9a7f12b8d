// Times the product listing of a large bid as the listing command runs it, without a window: the
// working-file load ("P"), the layout into recorded pages, and the PDF written to disk.
// Usage: bench_listing [products [description-lines]]   (defaults 10000 30000)

#include "common/CommandError.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"
#include "reports/ReportLayouts.h"
#include "SyntheticBid.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

long argument(int argc, char** argv, int index, long fallback)
{
    if (argc <= index)
        return fallback;
    const long value = std::strtol(argv[index], nullptr, 10);
    return value > 0 ? value : fallback;
}

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0;
};

// Wall time and this process's CPU time: on a machine shared with builds the wall time mostly
// measures the others.
Timing timed(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    step();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

void show(const char* name, const Timing& t)
{
    std::printf("%-10s %9.1f ms wall %9.1f ms cpu\n", name, t.wallMs, t.cpuMs);
}

} // namespace

int main(int argc, char** argv)
{
    // Text widths need the font database; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long products = argument(argc, argv, 1, 10000);
    const long descriptions = argument(argc, argv, 2, 30000);

    QTemporaryDir dir;
    if (!dir.isValid() || !writeSyntheticBid(dir.path(), products, descriptions)) {
        std::fprintf(stderr, "cannot write the synthetic medium\n");
        return 1;
    }
    const Medium medium(dir.path());
    const QString pdfPath = QDir(dir.path()).filePath(QStringLiteral("listagem.pdf"));
    QuotationState state;
    NullProgress progress;
    const ReportHeaderTexts header{QStringLiteral("PREFEITURA MUNICIPAL DE SERRA DOS MANACÁS"),
                                   QStringLiteral("PAPELARIA CENTRAL LTDA"), QStringLiteral("04520/26"),
                                   QStringLiteral("PREGÃO PRESENCIAL")};

    try {
        cria_tab_produtos(state, medium, progress);
        const Timing load = timed([&] { carrega_matriz(state, medium, progress, QStringLiteral("P")); });
        RecordingCanvas canvas(PageOrientation::Portrait);
        state.tipo_relat = QStringLiteral("L");
        const Timing layout = timed([&] { RvSystem1Print(canvas, state, header); });
        const Timing pdf = timed([&] { saveReportPdf(canvas.report(), QStringLiteral("Listagem"), pdfPath); });

        std::printf("products %ld, description lines %ld, pages %lld, pdf %lld bytes\n", products, descriptions,
                    static_cast<long long>(canvas.report().pages.size()),
                    static_cast<long long>(QFile(pdfPath).size()));
        show("load \"P\"", load);
        show("layout", layout);
        show("pdf", pdf);
        show("total", {load.wallMs + layout.wallMs + pdf.wallMs, load.cpuMs + layout.cpuMs + pdf.cpuMs});
    } catch (const CommandError& error) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
