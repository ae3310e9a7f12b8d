// Start-up to the first painted window: the program on the sample bid against a bare Qt Widgets
// window showing one line of text, each started as a process of its own, alternately, in the same
// run. Each time runs from the moment the process is started to the end of its window's first
// paint, as reported by the child (see startup/FirstPaintProbe.cpp); the figures are medians.
// Usage: bench_startup [runs [other]]   (default 15 of each). OTHER is the start-up bench's program
// from another build (bench/startup/bench_startup_program), timed in the same rounds: a before and
// after. Runs offscreen unless QT_QPA_PLATFORM or DISPLAY says otherwise; the platform is printed.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    if (!process.waitForStarted()) {
        std::fprintf(stderr, "%s: cannot start %s\n", child.label, qPrintable(child.program));
        return -1;
    }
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

    std::vector<Child> children{
        {"program on the sample bid", QStringLiteral(STARTUP_PROGRAM), QStringLiteral("Form1"), {}},
        {"bare window, one line", QStringLiteral(BARE_WINDOW), QStringLiteral("bare"), {}}};
    if (argc > 2)
        children.push_back({"other build of the program",
                            QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath(),
                            QStringLiteral("Form1"),
                            {}});
    // One unmeasured start each: the first builds cliente.cot and fills the file caches.
    for (const Child& child : children) {
        if (runOnce(child, folder.path(), env) < 0)
            return 1;
    }
    for (int i = 0; i < runs; ++i) {
        // Rotate which one goes first, so none always follows the same other.
        std::vector<Child*> order;
        for (size_t k = 0; k < children.size(); ++k)
            order.push_back(&children[(k + i) % children.size()]);
        for (Child* child : order) {
            const double ms = runOnce(*child, folder.path(), env);
            if (ms < 0)
                return 1;
            child->ms.push_back(ms);
        }
    }

    std::printf("Start-up to the first painted window (%s), median of %d rotated runs each:\n", qPrintable(platform),
                runs);
    for (const Child& child : children) {
        std::printf("  %-27s %8.1f ms  (min %.1f, max %.1f)\n", child.label, median(child.ms),
                    *std::min_element(child.ms.begin(), child.ms.end()),
                    *std::max_element(child.ms.begin(), child.ms.end()));
    }
    const double bareMs = median(children[1].ms);
    std::printf("  ratio to the bare window    %8.2fx", median(children[0].ms) / bareMs);
    if (children.size() > 2)
        std::printf("  (other build %.2fx)", median(children[2].ms) / bareMs);
    // The target is set on a display, where a supplier meets it; offscreen has no server round trips
    // to share between the two, so the same work weighs more there.
    if (platform.startsWith(QLatin1String("xcb")))
        std::printf("  (target 1.20x or less)");
    std::printf("\n");
    return 0;
}
