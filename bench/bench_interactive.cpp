// Times what the user waits for in the main window of a large bid, offscreen, with the events of
// each step processed and the window painted: the first "Cotação Geral" on a never-converted bid,
// a search by code and by name, "Próximo"/"Anterior", a product with a very long description, and
// the peak memory of the program in the product view (measured in a process of its own, so that
// building the synthetic bid does not count).
// Usage: bench_interactive [products [description-lines [long-description-lines]]]
//        (defaults 100000 300000 300000)

#include "common/Medium.h"
#include "common/Prompter.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/mainwindow/DescriptionBox.h"
#include "ui/mainwindow/MainWindow.h"
#include "SyntheticBid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QByteArray kRegcab = "\"PREFEITURA MUNICIPAL DE TESTE\",2026,\"PAPELARIA CENTRAL LTDA\",\"SECRETARIA\","
                           "\"0452026\",\"PREG\xc3O PRESENCIAL\",\"11222333000181\"\r\n";

bool writeHeaderAndHelp(const QString& folder)
{
    const QDir dir(folder);
    return writeFile(dir.filePath(QStringLiteral("regcab.txt")), kRegcab) &&
           writeFile(dir.filePath(QStringLiteral("leiame.txt")), "AJUDA\r\n");
}

// A few products, the second of which has `lines` description lines.
bool writeLongDescriptionBid(const QString& folder, long lines)
{
    if (!writeSyntheticBid(folder, 3, 3))
        return false;
    QByteArray regdes = "1,\"PRIMEIRO PRODUTO\"\r\n";
    regdes.reserve(lines * 64);
    for (long d = 0; d < lines; ++d)
        regdes += "2,\"ESPECIFICA\xc7\xc3O " + QByteArray::number(d) + ", COR AZUL, EMBALAGEM COM 500 FOLHAS\"\r\n";
    regdes += "3,\"TERCEIRO PRODUTO\"\r\n";
    return writeFile(QDir(folder).filePath(kRegdesFile), regdes) && writeHeaderAndHelp(folder);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_interactive: %s\n", what);
    std::exit(1);
}

// Posted events delivered, paint requests included, until nothing is left to do.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Counts the paint events of the step being timed, so a step that painted nothing is caught.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

PaintCounter* paints()
{
    static PaintCounter* counter = [] {
        auto* c = new PaintCounter;
        qApp->installEventFilter(c);
        return c;
    }();
    return counter;
}

double timedMs(const std::function<void()>& step)
{
    paints()->count = 0;
    QElapsedTimer timer;
    timer.start();
    step();
    settle();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (paints()->count == 0)
        fail("a timed step painted nothing");
    return ms;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values.at(index);
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void line(const char* what, double ms, const char* target)
{
    std::printf("%-44s %9.1f ms   (target %s)\n", what, ms, target);
}

// The program's main window and progress window on a medium, shown as main() shows them.
struct Program
{
    explicit Program(const QString& folder) : medium(folder)
    {
        window = std::make_unique<MainWindow>(state, medium, prompter);
        barra = std::make_unique<ProgressWindow>(window.get());
        window->setProgress(barra.get());
        window->show();
        window->activateWindow();
        QElapsedTimer wait;
        wait.start();
        while (QApplication::activeWindow() != window.get() && wait.elapsed() < 5000)
            settle();
        if (QApplication::activeWindow() != window.get())
            fail("the main window did not become active");
    }
    ~Program()
    {
        window->setProgress(nullptr);
        barra.reset();
        window.reset();
    }
    const MainWindowControls& c() const { return window->controls(); }
    bool priceCanBeTyped() const
    {
        // The progress window may have had the activation last: what counts is where the main window
        // puts the keyboard when it has it.
        return c().vr_unitario->isVisible() && window->focusWidget() == c().vr_unitario;
    }
    void voltar()
    {
        c().volta->click();
        settle();
        if (!c().cidade->isVisible())
            fail("Voltar did not return to the header view");
    }

    // No message is expected: the first one ends the bench.
    class FailingPrompter : public Prompter
    {
    public:
        MessageAnswer showMessage(MessageKind, MessageButtons, const QString& text) override
        {
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
            std::exit(1);
        }
    };

    Medium medium;
    QuotationState state;
    FailingPrompter prompter;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgressWindow> barra;
};

// The child: the program on a never-converted bid, "Cotação Geral", then its peak memory.
int peakInProductView(const QString& folder)
{
    Program program(folder);
    program.c().Cotao2->trigger();
    settle();
    if (!program.priceCanBeTyped())
        fail("the product view did not open");
    std::printf("%ld\n", peakKilobytes());
    return 0;
}

double searchOnce(Program& program, QAction* command, const QString& text, qint32 expectedRow)
{
    command->trigger();
    settle();
    program.c().ed_cod_ent->setText(text);
    const double ms = timedMs([&] { program.c().bt_busca_prd_nome->click(); });
    if (!program.priceCanBeTyped() || program.state.prod_atual != expectedRow)
        fail("the search did not show the product");
    program.voltar();
    return ms;
}

void searches(Program& program, long products, int runs)
{
    const qint32 middle = qint32(products / 2);
    std::vector<double> byCode;
    std::vector<double> byName;
    // The name of the middle product, cut where the name field ends, matches that row alone at the end.
    const QString name = QStringLiteral("N\u00ba %1").arg(middle + 1);
    qint32 lastByName = -1;
    for (long p = 0; p < products; ++p) {
        if (QString::number(p + 1).startsWith(QString::number(middle + 1)))
            lastByName = qint32(p);
    }
    for (int run = 0; run < runs; ++run) {
        byCode.push_back(searchOnce(program, program.c().Cotaopelocdigo1, QString::number(middle + 1), middle));
        byName.push_back(searchOnce(program, program.c().Cotaopelonome1, name, lastByName));
    }
    line("search by code, click -> product shown (median)", percentile(byCode, 0.5), "<= 150 ms at 100k");
    line("search by name, click -> product shown (median)", percentile(byName, 0.5), "<= 150 ms at 100k");
}

void navigation(Program& program, int clicks)
{
    program.c().Cotao2->trigger();
    settle();
    std::vector<double> times;
    for (int i = 0; i < clicks; ++i)
        times.push_back(timedMs([&] { program.c().prox->click(); }));
    for (int i = 0; i < clicks; ++i)
        times.push_back(timedMs([&] { program.c().anterior->click(); }));
    if (program.state.prod_atual != 0 || !program.priceCanBeTyped())
        fail("Próximo/Anterior did not come back to the first product");
    line("Próximo/Anterior, median", percentile(times, 0.5), "-");
    line("Próximo/Anterior, 99th percentile", percentile(times, 0.99), "<= 16 ms");
    program.voltar();
}

void longDescription(long lines)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !writeLongDescriptionBid(dir.path(), lines))
        fail("cannot write the medium of the long description");
    Program program(dir.path());
    program.c().Cotao2->trigger();
    settle();
    const double first = timedMs([&] { program.c().prox->click(); });
    const double other = timedMs([&] { program.c().prox->click(); });
    const double second = timedMs([&] { program.c().anterior->click(); });
    if (program.state.prod_atual != 1 || !program.priceCanBeTyped())
        fail("the product of the long description is not shown");
    QScrollBar* bar = program.c().desc->verticalScrollBar();
    const double toEnd = timedMs([&] { bar->setValue(bar->maximum()); });
    std::printf("product with %ld description lines:\n", lines);
    line("  first showing", first, "no seconds; not growing with its lines");
    line("  second showing", second, "the same");
    line("  a product of one line, shown after it", other, "-");
    line("  description scrolled to its end (once)", toEnd, "-");
    program.voltar();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc == 3 && qstrcmp(argv[1], "--peak-in-product-view") == 0)
        return peakInProductView(QString::fromLocal8Bit(argv[2]));

    const long products = argc > 1 ? std::max(2L, std::strtol(argv[1], nullptr, 10)) : 100000;
    const long descriptions = argc > 2 ? std::max(1L, std::strtol(argv[2], nullptr, 10)) : 300000;
    const long longLines = argc > 3 ? std::max(1L, std::strtol(argv[3], nullptr, 10)) : 300000;

    QTemporaryDir bid;
    QTemporaryDir fresh;
    if (!bid.isValid() || !fresh.isValid() || !writeSyntheticBid(bid.path(), products, descriptions) ||
        !writeHeaderAndHelp(bid.path()))
        fail("cannot write the synthetic medium");
    for (const QString& name : QDir(bid.path()).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(bid.path()).filePath(name), QDir(fresh.path()).filePath(name)))
            fail("cannot copy the synthetic medium");
    }
    std::printf("products %ld, description lines %ld\n", products, descriptions);

    {
        Program program(bid.path());
        if (QFile::exists(QDir(bid.path()).filePath(kDadosFile)))
            fail("the bid is already converted");
        const double first = timedMs([&] { program.c().Cotao2->trigger(); });
        if (!program.priceCanBeTyped()) {
            fail("the product view did not open");
        }
        line("first Cotação Geral, menu -> price can be typed", first, "<= 1000 ms at 100k");
        program.voltar();
        searches(program, products, 5);
        // Each click must move: no more of them than there are products to move to.
        navigation(program, int(std::min(200L, products - 1)));
    }
    longDescription(longLines);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-in-product-view"), fresh.path()});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        fail("the memory run failed");
    const long peak = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().toLong();
    std::printf("%-44s %9.1f MB   (target <= 100 MB at 100k)\n", "peak memory in the product view", peak / 1024.0);
    return 0;
}
