// Times the product files on a large synthetic bid: the conversion, a full load ("A") and a save,
// each next to a plain read and write of the same bytes in the same run, so the ratio says what the
// data path costs above the medium itself. The plain write syncs like the working file's writer.
// Two plain readers: a plain program's own, line by line through the standard library, and the
// file taken whole in one read, a floor no line reader reaches. Each ratio is printed.
// Usage: [BENCH_RUNS=n] bench_products [products [description-lines [units]]]   (defaults 100000 300000 50)

#include "common/CommandError.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long argument(int argc, char** argv, int index, long fallback)
{
    if (argc <= index)
        return fallback;
    const long value = std::strtol(argv[index], nullptr, 10);
    return value > 0 ? value : fallback;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QByteArray unitCode(long i)
{
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return QByteArray(1, letters[(i / 10) % 26]) + QByteArray::number(i % 10);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The buyer's three files: every product names one of the units, every description line one of
// the products, and the lines carry the commas and accents of real bids.
bool generate(const QString& folder, long products, long descriptions, long units)
{
    QByteArray regmed;
    for (long u = 0; u < units; ++u)
        regmed += unitCode(u) + " UNIDADE DE MEDIDA " + QByteArray::number(u) + "\r\n";

    QByteArray regout;
    regout.reserve(products * 64);
    for (long p = 0; p < products; ++p) {
        regout += QByteArray::number(p + 1) + ",1,PRODUTO N\xba " + QByteArray::number(p + 1) + " PAPEL A4 SULFITE,";
        regout += unitCode(p % units) + "," + QByteArray::number((p % 997) + 0.5, 'f', 3) + ",X\r\n";
    }

    QByteArray regdes;
    regdes.reserve(descriptions * 80);
    for (long d = 0; d < descriptions; ++d) {
        regdes += QByteArray::number(d % products + 1) + ",\"ESPECIFICA\xc7\xc3O " + QByteArray::number(d) +
                  ", COR AZUL, EMBALAGEM COM 500 FOLHAS DE PAPEL\"\r\n";
    }

    const QDir dir(folder);
    return writeFile(dir.filePath(kRegmedFile), regmed) && writeFile(dir.filePath(kRegoutFile), regout) &&
           writeFile(dir.filePath(kRegdesFile), regdes);
}

// How often each step runs: BENCH_RUNS, else 3. One run shows the peak memory of a single load.
int runs()
{
    const char* text = std::getenv("BENCH_RUNS");
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : 3;
}

// The best of a few runs: the machine is shared, and a step is only ever slowed down by the others.
double timed(const std::function<void()>& step, const std::function<void()>& beforeEach = {})
{
    static const int kRuns = runs();
    double best = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (beforeEach)
            beforeEach();
        const auto start = std::chrono::steady_clock::now();
        step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 readWhole(const QString& path)
{
    return readFile(path).size();
}

qint64 readLineByLine(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    std::string line;
    qint64 bytes = 0;
    while (std::getline(in, line))
        bytes += qint64(line.size()) + 1;
    return bytes;
}

using PlainReader = qint64 (*)(const QString&);

// The bytes written to a new file and synced, as the working file's writer does before its rename.
void writeSynced(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Reads every input and writes every output of a step as plain bytes; a failed read aborts,
// since a baseline without its bytes would make any ratio look good.
double plainStep(PlainReader read, const QDir& dir, const QStringList& inputs, const QString& output,
                 const QByteArray& outputBytes)
{
    qint64 sizes = 0;
    const double ms = timed([&] {
        for (const QString& input : inputs)
            sizes += read(dir.filePath(input));
        if (!output.isEmpty())
            writeSynced(dir.filePath(output), outputBytes);
    });
    if (sizes == 0) {
        std::fprintf(stderr, "the plain read found no bytes\n");
        std::exit(1);
    }
    return ms;
}

// Both plain times of a step: line by line, then the whole file in one read.
struct Plain
{
    double lines = 0;
    double whole = 0;
    Plain operator+(const Plain& other) const { return {lines + other.lines, whole + other.whole}; }
};

Plain plainSteps(const QDir& dir, const QStringList& inputs, const QString& output, const QByteArray& outputBytes)
{
    return {plainStep(readLineByLine, dir, inputs, output, outputBytes),
            plainStep(readWhole, dir, inputs, output, outputBytes)};
}

void report(const char* step, double ms, const Plain& plain)
{
    std::printf("%-12s %9.1f ms  plain by lines %7.1f ms  ratio %5.1fx  |  plain whole %7.1f ms  ratio %5.1fx\n", step,
                ms, plain.lines, ms / plain.lines, plain.whole, ms / plain.whole);
}

} // namespace

int main(int argc, char** argv)
{
    const long products = argument(argc, argv, 1, 100000);
    const long descriptions = argument(argc, argv, 2, 300000);
    const long units = argument(argc, argv, 3, 50);

    QTemporaryDir dir;
    if (!dir.isValid() || !generate(dir.path(), products, descriptions, units)) {
        std::fprintf(stderr, "cannot write the synthetic medium\n");
        return 1;
    }
    std::printf("products %ld, description lines %ld, units %ld\n", products, descriptions, units);
    std::printf("peak memory after generating: %ld KB\n", peakKilobytes());

    const Medium medium(dir.path());
    QuotationState state;
    NullProgress progress;

    try {
        const QDir folder(dir.path());
        const QString dados = medium.pathFor(kDadosFile);
        // A bid's first conversion finds no dados.cot; "Recomeçar" converts again over one, which it
        // reads first to see whether it holds prices. Each is timed against plain I/O of its own input.
        const double conversion =
            timed([&] { cria_tab_produtos(state, medium, progress); }, [&] { QFile::remove(dados); });
        const QByteArray converted = readFile(dados);
        const Plain conversionPlain =
            plainSteps(folder, {kRegmedFile, kRegoutFile}, QStringLiteral("plain.cot"), converted);
        const double reconversion = timed([&] { cria_tab_produtos(state, medium, progress); });
        const Plain reconversionPlain =
            plainSteps(folder, {kDadosFile, kRegmedFile, kRegoutFile}, QStringLiteral("plain.cot"), converted);

        const double load = timed([&] { carrega_matriz(state, medium, progress, QStringLiteral("A")); });
        const long loadedPeak = peakKilobytes();
        const Plain loadPlain = plainSteps(folder, {kDadosFile, kRegdesFile}, QString(), QByteArray());

        for (dad_prod& p : state.mat_prod) {
            p.valor = p.codigo * 0.01 + 0.125;
            p.marca = QStringLiteral("MARCA ") + QString::number(p.codigo % 100);
        }
        const double save = timed([&] { grava_dados(state, medium, progress); });
        const qint32 loaded = state.qt_prod;
        state.descarrega_matriz();
        const QByteArray saved = readFile(dados);
        // Nothing to read: both plain times are the write alone.
        const double savedPlain = timed([&] { writeSynced(folder.filePath(QStringLiteral("plain.cot")), saved); });
        const Plain savePlain{savedPlain, savedPlain};

        report("conversion", conversion, conversionPlain);
        report("reconversion", reconversion, reconversionPlain);
        report("load \"A\"", load, loadPlain);
        report("save", save, savePlain);
        const double all = conversion + load + save;
        report("together", all, conversionPlain + loadPlain + savePlain);
        std::printf("rows loaded  %9d\n", loaded);
        std::printf("dados.cot    %9lld bytes\n", static_cast<long long>(saved.size()));
        std::printf("peak memory  %9ld KB after the load, %ld KB in all\n", loadedPeak, peakKilobytes());
    } catch (const CommandError& error) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
