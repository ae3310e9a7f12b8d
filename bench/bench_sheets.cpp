// Times the spreadsheet commands on a large bid: the export in each format (the sheet built from
// the tables and its bytes made) and the import of an xlsx up to the plan the summary shows (file
// read, sheet parsed, rows matched), with the import's peak memory. Each figure is printed next to
// LibreOffice converting the same xlsx to csv headless, when soffice is installed, as a ratio.
// Usage: [BENCH_RUNS=n] bench_sheets [products]   (default 100000)
// Targets at 100,000 products: export 1.5 s per format; import 2 s and 200 MB.

#include "commands/ImportPlan.h"
#include "commands/SheetExport.h"
#include "products/QuotationState.h"
#include "sheets/SheetFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kExportTarget = 1.5;
constexpr double kImportTarget = 2.0;
constexpr long kImportMemoryTarget = 200;

// The process's own high-water mark. getrusage's maxrss would not do: the kernel carries the
// parent's resident size at the fork over the exec into it.
long peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// The tables of a bid after `products` prices were typed, with two description lines each.
QuotationState pricedBid(long products, double priceShift)
{
    QuotationState state;
    state.cabecalho.processo = QStringLiteral("045/20/26");
    state.cabecalho.cidade = QStringLiteral("PREFEITURA MUNICIPAL DE SERRA DOS MANACÁS");
    state.mat_prod.resize(products);
    QVector<dad_tipop> lines;
    lines.reserve(products * 2);
    for (long i = 0; i < products; ++i) {
        dad_prod& p = state.mat_prod[i];
        p.codigo = qint32(i + 1);
        p.nome = QStringLiteral("PAPEL SULFITE A4 75 G Nº %1").arg(i + 1);
        p.unidade = QStringLiteral("UNIDADE");
        p.quant = double(i % 997) + 0.5;
        p.valor = i % 10 == 0 ? 0 : double(i % 5000) / 4 + priceShift;
        p.marca = p.valor > 0 ? QStringLiteral("MARCA %1").arg(i % 50) : QString();
        lines.append({qint32(i + 1), QStringLiteral("ESPECIFICAÇÃO %1, COR AZUL, EMBALAGEM COM 500").arg(i)});
        lines.append({qint32(i + 1), QStringLiteral("FOLHAS, GRAMATURA 75 G/M2")});
    }
    state.qt_prod = qint32(products);
    state.mat_tipop = DescriptionTable(lines);
    return state;
}

int runs()
{
    const char* text = std::getenv("BENCH_RUNS");
    return text ? std::max(1, std::atoi(text)) : 3;
}

template <typename F> double bestOf(int count, F&& work)
{
    double best = 1e300;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

// LibreOffice converting the file to csv headless, profile made beforehand; negative without soffice.
double libreOfficeSeconds(const QString& xlsx, const QString& scratch)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return -1;
    const QStringList base = {QStringLiteral("--headless"),
                              QStringLiteral("-env:UserInstallation=file://") + scratch + QStringLiteral("/lo")};
    const auto convert = [&] {
        QProcess process;
        process.start(soffice,
                      base + QStringList{QStringLiteral("--convert-to"), QStringLiteral("csv"),
                                         QStringLiteral("--outdir"), scratch + QStringLiteral("/lo-out"), xlsx});
        process.waitForFinished(-1);
        return process.exitCode() == 0;
    };
    convert(); // the first run only sets up its profile
    QElapsedTimer timer;
    timer.start();
    if (!convert())
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void printAgainst(const char* what, double seconds, double target, double libreOffice)
{
    std::printf("  %-34s %7.3f s  (target %.1f s%s)", what, seconds, target, seconds <= target ? "" : ", OVER");
    if (libreOffice > 0)
        std::printf("  LibreOffice xlsx->csv %.3f s, ratio %.2f", libreOffice, seconds / libreOffice);
    std::printf("\n");
}

// The import alone, in a process of its own so its peak memory is its own.
int importChild(const QString& xlsx, long products)
{
    const QuotationState state = pricedBid(products, 0);
    QElapsedTimer timer;
    timer.start();
    QString error;
    const QByteArray bytes = readSheetFile(xlsx, &error);
    const SheetReadResult read = readSheet(bytes, SheetFormat::Xlsx);
    if (!read.document) {
        std::fprintf(stderr, "read failed: %s\n", qPrintable(read.error));
        return 1;
    }
    const SheetTable* table = importedTable(*read.document);
    const std::optional<ImportColumns> columns = findImportColumns(*table);
    if (!columns)
        return 1;
    const ImportPlan plan = planImport(*table, *columns, state.mat_prod, state.qt_prod);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%.6f %ld %lld %lld\n", seconds, peakMegabytes(), qlonglong(plan.changes.size()),
                qlonglong(plan.errors.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--import")
        return importChild(QString::fromLocal8Bit(argv[2]), std::atol(argv[3]));
    const long products = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100000;
    QTemporaryDir scratch;

    // The sheet the supplier filled: every price of the bid moved, so each row is a change.
    const QuotationState filled = pricedBid(products, 0.25);
    const QString xlsx = scratch.filePath(QStringLiteral("cotacao.xlsx"));
    {
        QString error;
        const std::optional<QByteArray> bytes = writeSheet(exportSheetFor(filled), SheetFormat::Xlsx, &error);
        QFile file(xlsx);
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
            std::fprintf(stderr, "could not write %s: %s\n", qPrintable(xlsx), qPrintable(error));
            return 1;
        }
    }
    const double libreOffice = libreOfficeSeconds(xlsx, scratch.path());
    std::printf("Spreadsheets, %ld products (best of %d runs)\n", products, runs());
    if (libreOffice < 0)
        std::printf("  (soffice not installed: no LibreOffice figure)\n");

    const struct
    {
        const char* name;
        SheetFormat format;
    } formats[] = {
        {"export xlsx", SheetFormat::Xlsx}, {"export ods", SheetFormat::Ods}, {"export csv", SheetFormat::Csv}};
    for (const auto& format : formats) {
        qsizetype size = 0;
        const double seconds = bestOf(runs(), [&] {
            QString error;
            const std::optional<QByteArray> bytes = writeSheet(exportSheetFor(filled), format.format, &error);
            size = bytes ? bytes->size() : -1;
        });
        printAgainst(format.name, seconds, kExportTarget, libreOffice);
        std::printf("  %-34s %7.1f MB\n", "  file size", double(size) / 1e6);
    }

    double best = 1e300;
    long memory = 0;
    QString counts;
    for (int i = 0; i < runs(); ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--import"), xlsx, QString::number(products)});
        child.waitForFinished(-1);
        const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
        if (child.exitCode() != 0 || fields.size() != 4) {
            std::fprintf(stderr, "import failed\n");
            return 1;
        }
        best = std::min(best, fields.at(0).toDouble());
        memory = std::max(memory, fields.at(1).toLong());
        counts = QStringLiteral("%1 changes, %2 errors").arg(fields.at(2), fields.at(3).trimmed());
    }
    printAgainst("import xlsx up to the summary", best, kImportTarget, libreOffice);
    std::printf("  %-34s %7ld MB  (target %ld MB%s)  %s\n", "  import peak memory", memory, kImportMemoryTarget,
                memory <= kImportMemoryTarget ? "" : ", OVER", qPrintable(counts));
    return 0;
}
