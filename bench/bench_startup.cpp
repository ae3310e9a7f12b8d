// Start-up to the first painted window: the program on the sample bid against a bare Qt Widgets
// window showing one line of text, each started as a process of its own, alternately, in the same
// run. Each time runs from the moment the process is started to the end of its window's first
// paint, as reported by the child (see startup/FirstPaintProbe.cpp); the figures are medians.
// Usage: bench_startup [runs]   (default 15 of each). Runs offscreen unless QT_QPA_PLATFORM or
// DISPLAY says otherwise; the platform used is printed.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The sample bid names no supplier, and the supplier dialog would come first: register one.
bool prepareMedium(const QString& folder)
{
    const QDir sample(QStringLiteral(EXAMPLES_DIR "/medium"));
    for (const QString& name : sample.entryList(QDir::Files)) {
        if (!QFile::copy(sample.filePath(name), folder + QLatin1Char('/') + name))
            return false;
    }
    QFile regcab(folder + QStringLiteral("/regcab.txt"));
    if (!regcab.open(QIODevice::ReadOnly))
        return false;
    QByteArray line = regcab.readAll();
    regcab.close();
    // Fields: city, year, supplier, body, process, kind, tax number.
    const qsizetype supplier = line.indexOf(",\"\",");
    const qsizetype taxNumber = line.lastIndexOf(",\"\"");
    if (supplier < 0 || taxNumber <= supplier)
        return false;
    line.replace(taxNumber, 3, ",\"11222333000181\"");
    line.replace(supplier, 4, ",\"FORNECEDOR DE TESTE LTDA\",");
    return regcab.open(QIODevice::WriteOnly | QIODevice::Truncate) && regcab.write(line) == line.size();
}

struct Child
{
    const char* label;
    QString program;
    QString window; // object name of the window that must be painted
    std::vector<double> ms;
};

// Milliseconds from process start to the first paint, or a negative value when the run failed.
double runOnce(const Child& child, const QString& folder, const QProcessEnvironment& env)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 started = monotonicNs();
    process.start(child.program, {});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "%s: no first paint within 30 s\n", child.label);
        return -1;
    }
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3 || fields.at(0) != "first-paint" || QString::fromUtf8(fields.at(2)) != child.window) {
        std::fprintf(stderr, "%s: unexpected output; stderr:\n%s\n", child.label,
                     process.readAllStandardError().constData());
        return -1;
    }
    return double(fields.at(1).toLongLong() - started) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString platform = env.contains(QStringLiteral("QT_QPA_PLATFORM"))
                                 ? env.value(QStringLiteral("QT_QPA_PLATFORM"))
                                 : QStringLiteral("xcb on display ") + env.value(QStringLiteral("DISPLAY"));

    QTemporaryDir folder;
    if (!folder.isValid() || !prepareMedium(folder.path())) {
        std::fprintf(stderr, "cannot prepare a copy of the sample bid\n");
        return 1;
    }

    Child program{"program", QStringLiteral(STARTUP_PROGRAM), QStringLiteral("Form1"), {}};
    Child bare{"bare window", QStringLiteral(BARE_WINDOW), QStringLiteral("bare"), {}};
    // One unmeasured start each: the first builds cliente.cot and fills the file caches.
    if (runOnce(program, folder.path(), env) < 0 || runOnce(bare, folder.path(), env) < 0)
        return 1;
    for (int i = 0; i < runs; ++i) {
        // Alternate which one goes first, so neither always follows the other.
        Child* order[2] = {&program, &bare};
        if (i % 2)
            std::swap(order[0], order[1]);
        for (Child* child : order) {
            const double ms = runOnce(*child, folder.path(), env);
            if (ms < 0)
                return 1;
            child->ms.push_back(ms);
        }
    }

    const double programMs = median(program.ms);
    const double bareMs = median(bare.ms);
    std::printf("Start-up to the first painted window (%s), median of %d alternated runs each:\n", qPrintable(platform),
                runs);
    std::printf("  program on the sample bid  %8.1f ms  (min %.1f, max %.1f)\n", programMs,
                *std::min_element(program.ms.begin(), program.ms.end()),
                *std::max_element(program.ms.begin(), program.ms.end()));
    std::printf("  bare window, one line      %8.1f ms  (min %.1f, max %.1f)\n", bareMs,
                *std::min_element(bare.ms.begin(), bare.ms.end()), *std::max_element(bare.ms.begin(), bare.ms.end()));
    std::printf("  ratio                      %8.2fx\n", programMs / bareMs);
    return 0;
}
