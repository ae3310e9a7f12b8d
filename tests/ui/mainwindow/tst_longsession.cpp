// A long session of random user actions through the real main window, with file faults injected at
// random calls, checked after every action against a small model of what the user did. The seed is
// printed; COTACAO_SESSION_SEED replays a run and COTACAO_SESSION_ACTIONS sets its length.
#include "support/WindowFixture.h"

#include "commands/ImportPlan.h"
#include "commands/PriceMemoryCommands.h"
#include "commands/SheetCommands.h"
#include "common/TextLines.h"
#include "header/HeaderLine.h"
#include "header/HeaderRecord.h"
#include "pricememory/PriceStore.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"
#include "reports/ReportJob.h"
#include "sheets/SheetData.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>

namespace {

constexpr int kProducts = 5;

// About 25 s in a Debug build and a minute under the sanitizers, on a busy two-core machine.
constexpr int kDefaultActions = 20000;
constexpr quint64 kFixedSeed = 20261217;

struct Row
{
    QString marca;
    qint64 valor = 0; // in ten-thousandths
    bool operator==(const Row&) const = default;
};

// What the user did, as far as the files must show it.
struct Model
{
    QList<Row> saved; // what dados.cot holds: the last save that reported success
    QList<Row> table; // what the open product view holds
    bool viewOpen = false;
    int current = 0;
    QByteArray proposal; // regin.txt as the last proposal that reported success wrote it
    bool proposalWritten = false;
    // The journal against a crash: each row's last entry since the last save that reported success,
    // and whether a fault may have kept one from it. `shown` is the current row as the view showed it.
    QMap<int, Row> journal;
    bool journalInDoubt = false;
    Row shown;
};

// Answers every box: confirmations as the test chose before the action, all else with OK.
class SessionPrompter : public Prompter
{
public:
    MessageAnswer showMessage(MessageKind kind, MessageButtons, const QString& text) override
    {
        shown.append({kind, text});
        if (kind == MessageKind::Confirmation)
            return confirmAnswer;
        return MessageAnswer::Ok;
    }
    bool errorShown() const
    {
        return std::any_of(shown.begin(), shown.end(), [](const auto& m) { return m.first == MessageKind::Error; });
    }
    bool shownText(const QString& text) const
    {
        return std::any_of(shown.begin(), shown.end(), [&](const auto& m) { return m.second == text; });
    }

    QList<std::pair<MessageKind, QString>> shown;
    MessageAnswer confirmAnswer = MessageAnswer::Ok;
};

// The report component's part as the user plays it: Cancel in the output options, or OK with the
// report saved as PDF into a folder of the user's.
class SessionReports : public ReportSystem
{
public:
    explicit SessionReports(QString folder) : m_folder(std::move(folder)) {}
    void execute(const ReportJob& job) override
    {
        ++runs;
        if (cancel)
            return;
        RecordingCanvas canvas(job.orientation);
        job.print(canvas);
        saveReportPdf(canvas.takeReport(), job.pdfFileName, QDir(m_folder).filePath(job.pdfFileName));
        ++saved;
    }
    bool cancel = false;
    int runs = 0;
    int saved = 0;

private:
    QString m_folder;
};

// The spreadsheet dialogs as the user plays them: the file chosen (empty: Cancel) and the import's
// summary answered.
class SessionSheets : public SheetCommandWindows
{
public:
    QString askExportFile(const QString&) override { return exportPath; }
    QString askImportFile() override { return importPath; }
    bool reviewImport(const ImportPlan& plan) override
    {
        reviewed = true;
        hadChanges = plan.hasChanges();
        return accept;
    }
    QString exportPath;
    QString importPath;
    bool accept = true;
    bool reviewed = false;
    bool hadChanges = false;
};

// "Preços anteriores" as the user plays it: some offered rows ticked, each with one of its
// candidates, then "Aplicar"; or "Cancelar".
class SessionPriceMemory : public PriceMemoryWindows
{
public:
    explicit SessionPriceMemory(QRandomGenerator& random) : m_random(random) {}
    std::optional<QList<PriceChoice>> choosePrices(PriceMemorySession& session) override
    {
        shown = true;
        chosen.clear();
        if (m_random.bounded(4) == 0)
            return std::nullopt;
        for (const PriceOffer& offer : session.offers()) {
            if (m_random.bounded(2) == 0)
                chosen.append({offer.productRow, offer.candidates.at(m_random.bounded(int(offer.candidates.size())))});
        }
        return chosen;
    }
    QString askBidFolder() override { return {}; }
    QString askPriceListFile() override { return {}; }
    bool reviewPriceList(const PriceListReading&) override { return false; }
    std::optional<ForgetTarget> askWhatToForget(const QList<StoredBid>&, const PriceListSummary&) override
    {
        return std::nullopt;
    }
    bool shown = false;
    QList<PriceChoice> chosen;

private:
    QRandomGenerator& m_random;
};

const char* const kSheetSuffixes[] = {"xlsx", "ods", "csv"};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A csv holds text only; its decimals are written with a comma.
double cellNumber(const SheetCell& cell)
{
    return cell.kind == SheetCell::Kind::Text
               ? QString(cell.text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()
               : cell.number;
}

// The prices and brands an exported sheet shows, by product; empty when it does not read.
QList<Row> rowsOfSheet(const QByteArray& bytes, SheetFormat format, int products)
{
    const SheetReadResult read = readSheet(bytes, format);
    if (!read.document)
        return {};
    const SheetTable* table = importedTable(*read.document);
    const std::optional<ImportColumns> columns = table ? findImportColumns(*table) : std::nullopt;
    if (!columns || columns->marca < 0)
        return {};
    QList<Row> rows(products);
    for (qsizetype i = columns->headingIndex + 1; i < table->rows.size(); ++i) {
        const QList<SheetCell>& cells = table->rows.at(i).cells;
        const double code = cellNumber(cells.value(columns->codigo));
        if (code < 1 || code > products)
            continue;
        Row& row = rows[int(code) - 1];
        row.valor = qint64(std::llround(cellNumber(cells.value(columns->valor)) * 10000));
        row.marca = cells.value(columns->marca).text.trimmed();
    }
    return rows;
}

class SessionWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    std::optional<SupplierEntry> askSupplier(const QString&, const QString&) override { return answer; }
    std::optional<SupplierEntry> answer;
};

// Showing a product without a price clears its brand, as the system always did.
void arrive(Model& m, int row)
{
    m.current = row;
    if (m.table[row].valor == 0)
        m.table[row].marca.clear();
    m.shown = m.table[row];
}

// The view moves on from the current row: journaled when it changed since it was shown.
void moveOn(Model& m, bool faultHit)
{
    if (m.table[m.current] == m.shown)
        return;
    m.journal.insert(m.current, m.table[m.current]);
    m.journalInDoubt = m.journalInDoubt || faultHit;
}

QString priceText(qint64 valor)
{
    // The shortest text that types this price: whole part, then the decimals that are not zero.
    QString text = QString::number(valor / 10000);
    qint64 decimals = valor % 10000;
    if (decimals == 0)
        return text;
    QString fraction = QString::number(decimals).rightJustified(4, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return text + QLatin1Char(',') + fraction;
}

// dados.cot as rows of brand and price; empty when a line does not have the seven fields.
QList<Row> rowsOf(const QByteArray& dados)
{
    QList<Row> rows;
    for (const QString& line : splitTextLines(dados)) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() != 7)
            return {};
        rows.append({fields.at(5).trimmed(), qint64(std::llround(fields.at(6).toDouble() * 10000))});
    }
    return rows;
}

QString supplierOf(const QByteArray& regcab)
{
    return tokenizeHeaderLine(QString::fromLatin1(splitTextLines(regcab).value(0).toLatin1())).value(2);
}

} // namespace

class TestLongSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void randomSession();

private:
    // Everything a session needs, built once and driven by the actions.
    struct Session;
    void act(Session& s);
    static QString exportSheet(Session& s);
    static QString importSheet(Session& s);
    static QString previousPrices(Session& s);
    static bool savedDespiteError(Session& s, const QList<Row>& table);
    static void startWindow(Session& s);
    static void kill(Session& s, QString& action);
    void check(Session& s, const QString& action);
};

struct TestLongSession::Session
{
    QRandomGenerator random;
    WindowFixture f;
    SessionPrompter prompter;
    QTemporaryDir exports;
    SessionReports reports{exports.path()};
    SessionSheets sheets;
    SessionPriceMemory priceMemory{random};
    std::unique_ptr<SessionWindow> window;
    Model model;
    int step = 0;
    int failedActions = 0;
    int sheetsExported = 0;
    int sheetsImported = 0;
    int pricesApplied = 0;
    int kills = 0;
    int journalsOffered = 0;
    QStringList suppliers{QStringLiteral("FORNECEDOR TESTE"), QStringLiteral("OUTRO FORNECEDOR"),
                          QStringLiteral("TERCEIRO LTDA")};

    const MainWindowControls& c() const { return window->controls(); }
};

void TestLongSession::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // Thousands of synced saves: on a memory file system when the machine has one.
    if (QDir(QStringLiteral("/dev/shm")).exists())
#ifdef Q_OS_WIN
        // Windows takes its temporary folder from TMP; under Wine, Linux's is on drive Z:.
        qputenv("TMP", "Z:\\dev\\shm");
#else
        qputenv("TMPDIR", "/dev/shm");
#endif
}

void TestLongSession::randomSession()
{
    // A fixed seed unless one is given: a test run must not pass or fail by the draw. Fresh seeds
    // are scripts/soak's work.
    const quint64 seed = qEnvironmentVariableIsSet("COTACAO_SESSION_SEED")
                             ? qEnvironmentVariable("COTACAO_SESSION_SEED").toULongLong()
                             : kFixedSeed;
    const int actions = qEnvironmentVariableIsSet("COTACAO_SESSION_ACTIONS")
                            ? qEnvironmentVariableIntValue("COTACAO_SESSION_ACTIONS")
                            : kDefaultActions;
    qInfo("seed %llu, %d actions (COTACAO_SESSION_SEED=%llu replays this run)", seed, actions, seed);

    Session s;
    s.random.seed(quint32(seed ^ (seed >> 32)));
    QStringList regout;
    QStringList dados;
    for (int i = 1; i <= kProducts; ++i) {
        regout << QStringLiteral("%1,7,PRODUTO %1,UN,1,X").arg(i);
        dados << WindowFixture::product(i, QStringLiteral("PRODUTO %1").arg(i), QStringLiteral("UNIDADE"),
                                        QStringLiteral("1.000"));
    }
    s.f.medium.putLines(QStringLiteral("regout.txt"), regout);
    s.f.setProducts(dados);
    s.model.saved = QList<Row>(kProducts);
    // An earlier bid of the sample's buyer in the memory, so "Preços anteriores" has offers from the start;
    // the session's own proposals add theirs.
    {
        QList<BidProduct> earlier;
        for (int i = 1; i <= kProducts; ++i)
            earlier.append({i,
                            QStringLiteral("PRODUTO %1").arg(i),
                            QStringLiteral("UNIDADE"),
                            {},
                            12345 * i,
                            QStringLiteral("marca %1").arg(i)});
        PriceStore(s.f.dataHome.memoryPath())
            .recordBid({QStringLiteral("CIDADE DE TESTE"), QStringLiteral("ANTERIOR"), QDate(2026, 1, 5)}, earlier);
    }

    startWindow(s);
    if (QTest::currentTestFailed())
        return;

    for (s.step = 0; s.step < actions; ++s.step) {
        act(s);
        if (QTest::currentTestFailed()) {
            qWarning("failed at action %d of the run with seed %llu", s.step, seed);
            return;
        }
    }
    qInfo("%d actions, %d of them ended by an injected fault, %d reports run, %d saved as PDF, %d sheets "
          "exported, %d imported, %d kills, %d of them followed by the journal's offer, %d previous prices applied",
          actions, s.failedActions, s.reports.runs, s.reports.saved, s.sheetsExported, s.sheetsImported, s.kills,
          s.journalsOffered, s.pricesApplied);
    // The faults must have reached every kind of command, not only the first.
    QVERIFY(s.failedActions > actions / 50);
    QVERIFY(s.sheetsExported > actions / 100 && s.sheetsImported > actions / 100);
    QVERIFY(s.journalsOffered > actions / 1000);
    QVERIFY(s.pricesApplied > actions / 100);
}

void TestLongSession::startWindow(Session& s)
{
    s.window = std::make_unique<SessionWindow>(s.f.state, s.f.medium.medium(), s.prompter);
    s.window->setProgress(&s.f.progress);
    s.window->setReportSystem(&s.reports);
    s.window->setSheetWindows(&s.sheets);
    s.window->setPriceMemoryWindows(&s.priceMemory);
    s.window->show();
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    // The journal's offer is asked once the window has shown.
    QCoreApplication::processEvents();
}

// Killed with the product view open: nothing more is written, and the next start offers what the
// view moved on from. Every price journaled must come back, none other.
void TestLongSession::kill(Session& s, QString& action)
{
    Model& m = s.model;
    s.f.medium.faults().failNthOfAny(0, 0);
    s.f.medium.faults().limitWrites(0);
    QList<Row> expected = m.saved;
    for (auto it = m.journal.cbegin(); it != m.journal.cend(); ++it)
        expected[it.key()] = it.value();

    s.window.reset();
    s.f.state = QuotationState();
    startWindow(s);

    const bool offered = expected != m.saved;
    action = offered ? QStringLiteral("kill, journal offered") : QStringLiteral("kill");
    ++s.kills;
    s.journalsOffered += offered ? 1 : 0;
    if (!m.journalInDoubt) {
        QCOMPARE(s.prompter.shown.size(), offered ? 2 : 0);
        if (offered && s.prompter.confirmAnswer == MessageAnswer::Ok)
            m.saved = expected;
        QCOMPARE(rowsOf(s.f.medium.bytes(QStringLiteral("dados.cot"))), m.saved);
    } else {
        // A fault may have cut an entry: whatever came back is some row's saved or journaled price.
        const QList<Row> now = rowsOf(s.f.medium.bytes(QStringLiteral("dados.cot")));
        QCOMPARE(now.size(), kProducts);
        for (int i = 0; i < kProducts; ++i)
            QVERIFY(now.at(i) == m.saved.at(i) || now.at(i) == expected.at(i));
        m.saved = now;
    }
    QVERIFY(!s.f.medium.has(QStringLiteral("dados.jnl")));
    m.journal.clear();
    m.journalInDoubt = false;
    m.viewOpen = false;
}

// A save whose new file was renamed into place before the sync of its folder failed reports the
// failure, since the name may not survive a power loss, yet the file is already the new one.
bool TestLongSession::savedDespiteError(Session& s, const QList<Row>& table)
{
    return s.f.medium.faults().failedAt() == FaultyCalls::Call::SyncFolder &&
           rowsOf(s.f.medium.bytes(QStringLiteral("dados.cot"))) == table;
}

void TestLongSession::act(Session& s)
{
    Model& m = s.model;
    const MainWindowControls& c = s.c();
    s.prompter.shown.clear();
    s.prompter.confirmAnswer = s.random.bounded(4) == 0 ? MessageAnswer::Cancel : MessageAnswer::Ok;

    // A fault now and then, at one of the next calls: no space, an I/O error, permission denied,
    // or writes cut short.
    const quint32 roll = s.random.bounded(10);
    if (roll < 3) {
        static const int errors[] = {ENOSPC, EIO, EACCES};
        s.f.medium.faults().failNthOfAny(int(s.random.bounded(1, 30)), errors[s.random.bounded(3)]);
    } else if (roll == 3) {
        s.f.medium.faults().limitWrites(s.random.bounded(1, 200));
    }

    QString action;
    const int choice = int(s.random.bounded(m.viewOpen ? 7 : 11));
    if (m.viewOpen) {
        switch (choice) {
        case 0:
        case 1: {
            action = QStringLiteral("price");
            const qint64 valor = s.random.bounded(3) == 0 ? 0 : qint64(s.random.bounded(1, 100000000));
            const QString text = priceText(valor);
            c.vr_unitario->setFocus(Qt::TabFocusReason);
            c.vr_unitario->selectAll();
            for (const QChar ch : text) {
                // Keys the price refuses, between the ones it takes.
                if (s.random.bounded(4) == 0)
                    WindowFixture::type(QString(QLatin1Char("a-/ xX"[s.random.bounded(6)])));
                WindowFixture::type(QString(ch));
            }
            QCOMPARE(c.vr_unitario->text(), text);
            m.table[m.current].valor = valor;
            // Now and then a paste over it: Ctrl+V arrives as the typed character 22, which the
            // price refuses as it refuses every key that is not a digit or a separator.
            if (s.random.bounded(4) == 0) {
                action = QStringLiteral("price paste refused");
                QApplication::clipboard()->setText(priceText(qint64(s.random.bounded(1, 100000000))));
                c.vr_unitario->selectAll();
                WindowFixture::key(Qt::Key_V, Qt::ControlModifier);
                QCOMPARE(c.vr_unitario->text(), text);
            }
            break;
        }
        case 2: {
            action = QStringLiteral("brand");
            QString text;
            const int length = int(s.random.bounded(1, 12));
            for (int i = 0; i < length; ++i)
                text += QLatin1Char("ABCXYZ019"[s.random.bounded(9)]);
            c.marca->setFocus(Qt::TabFocusReason);
            c.marca->selectAll();
            for (const QChar ch : text) {
                if (s.random.bounded(5) == 0)
                    WindowFixture::type(QString(QLatin1Char(s.random.bounded(2) ? ',' : '"')));
                WindowFixture::type(QString(ch));
            }
            QCOMPARE(c.marca->text(), text);
            m.table[m.current].marca = text;
            break;
        }
        case 3:
            action = QStringLiteral("Próximo");
            QCOMPARE(c.prox->isEnabled(), m.current < kProducts - 1);
            if (c.prox->isEnabled()) {
                const bool faultBefore = s.f.medium.faults().failedAt().has_value();
                c.prox->click();
                moveOn(m, !faultBefore && s.f.medium.faults().failedAt().has_value());
                arrive(m, m.current + 1);
            }
            break;
        case 4:
            action = QStringLiteral("Anterior");
            QCOMPARE(c.anterior->isEnabled(), m.current > 0);
            if (c.anterior->isEnabled()) {
                const bool faultBefore = s.f.medium.faults().failedAt().has_value();
                c.anterior->click();
                moveOn(m, !faultBefore && s.f.medium.faults().failedAt().has_value());
                arrive(m, m.current - 1);
            }
            break;
        case 5:
            // Now and then the program is killed; otherwise the user leaves with "Voltar".
            if (s.random.bounded(8) == 0) {
                kill(s, action);
                break;
            }
            [[fallthrough]];
        default:
            action = QStringLiteral("Voltar");
            c.volta->click();
            if (!s.prompter.errorShown()) {
                m.saved = m.table;
                m.viewOpen = false;
                m.journal.clear();
                m.journalInDoubt = false;
            } else {
                if (savedDespiteError(s, m.table))
                    m.saved = m.table;
                // Left without the entries, as the user agreed to.
                if (s.prompter.confirmAnswer == MessageAnswer::Ok)
                    m.viewOpen = false;
            }
            break;
        }
    } else {
        switch (choice) {
        case 0:
        case 1:
            action = QStringLiteral("Cotação Geral");
            c.Cotao2->trigger();
            if (!s.prompter.errorShown()) {
                m.viewOpen = true;
                m.table = m.saved;
                arrive(m, 0);
            }
            break;
        case 5:
        case 6: {
            const bool byCode = choice == 5;
            // Codes 1 to 5 and their names are there; 6, 7 and "NADA" are not.
            const int wanted = int(s.random.bounded(1, kProducts + 3));
            const QString typed = byCode                ? QString::number(wanted)
                                  : wanted <= kProducts ? QStringLiteral("PRODUTO %1").arg(wanted)
                                                        : QStringLiteral("NADA");
            action = (byCode ? QStringLiteral("search by code ") : QStringLiteral("search by name ")) + typed;
            (byCode ? c.Cotaopelocdigo1 : c.Cotaopelonome1)->trigger();
            if (!c.ed_cod_ent->isHidden()) {
                c.ed_cod_ent->selectAll();
                WindowFixture::type(typed);
                c.bt_busca_prd_nome->click();
                // A search that failed to read stays in its view with the text typed, to be tried
                // again; the user leaves it with Esc.
                if (c.ed_cod_ent->isVisible()) {
                    QVERIFY2(s.prompter.errorShown(), qPrintable(action));
                    QTest::keyClick(c.ed_cod_ent, Qt::Key_Escape);
                    QVERIFY2(!c.ed_cod_ent->isVisible(), qPrintable(action));
                }
            }
            if (!s.prompter.errorShown()) {
                QVERIFY2(wanted <= kProducts, qPrintable(action));
                m.viewOpen = true;
                m.table = m.saved;
                arrive(m, wanted - 1);
            }
            break;
        }
        case 2: {
            action = QStringLiteral("supplier change");
            s.window->answer = SupplierEntry{s.suppliers.at(int(s.random.bounded(3))), QStringLiteral("52998224725")};
            c.Fornecedor1->trigger();
            break;
        }
        case 3: {
            action = QStringLiteral("proposal");
            s.reports.cancel = s.random.bounded(2) == 0;
            c.Propostafinal1->trigger();
            const bool asked = std::any_of(s.prompter.shown.begin(), s.prompter.shown.end(),
                                           [](const auto& b) { return b.first == MessageKind::Confirmation; });
            if (asked && s.prompter.confirmAnswer == MessageAnswer::Ok) {
                QByteArray proposal;
                for (int i = 0; i < kProducts; ++i) {
                    const Row& row = m.saved.at(i);
                    if (row.valor > 0) {
                        proposal += QStringLiteral("%1,%2,\"%3\",1\r\n")
                                        .arg(i + 1)
                                        .arg(QString::number(double(row.valor) / 10000, 'f', 4), row.marca)
                                        .toLatin1();
                    }
                }
                const bool syncFailed = s.f.medium.faults().failedAt() == FaultyCalls::Call::SyncFolder;
                if (!s.prompter.errorShown() ||
                    (syncFailed && s.f.medium.bytes(QStringLiteral("regin.txt")) == proposal)) {
                    m.proposal = proposal;
                    m.proposalWritten = true;
                }
            }
            break;
        }
        case 7:
            action = exportSheet(s);
            break;
        case 8:
            action = importSheet(s);
            break;
        case 10:
            action = previousPrices(s);
            break;
        case 4: {
            action = s.random.bounded(2) ? QStringLiteral("listing") : QStringLiteral("price check");
            s.reports.cancel = s.random.bounded(2) == 0;
            (action == QStringLiteral("listing") ? c.Listagem1 : c.Conferncia1)->trigger();
            break;
        }
        default:
            action = QStringLiteral("Recomeçar");
            c.Recomear1->trigger();
            // The clearing was asked for and confirmed: when a step after the new dados.cot fails
            // (cliente.cot, or the folder's sync), the error is shown and the prices stay cleared,
            // their copy in dados.bak. Old or cleared, never anything else.
            if (s.prompter.shownText(QStringLiteral("Voce deseja limpar todas as cotações?")) &&
                s.prompter.confirmAnswer == MessageAnswer::Ok &&
                (!s.prompter.errorShown() ||
                 rowsOf(s.f.medium.bytes(QStringLiteral("dados.cot"))) == QList<Row>(kProducts)))
                m.saved = QList<Row>(kProducts);
            // A journal left by a view that could not save goes with the prices it held.
            if (s.prompter.shownText(QStringLiteral("Voce deseja limpar todas as cotações?")) &&
                s.prompter.confirmAnswer == MessageAnswer::Ok) {
                if (s.prompter.errorShown()) {
                    m.journalInDoubt = true;
                } else {
                    m.journal.clear();
                    m.journalInDoubt = false;
                }
            }
            break;
        }
    }
    if (qEnvironmentVariableIsSet("COTACAO_SESSION_TRACE")) {
        QStringList boxes;
        for (const auto& box : s.prompter.shown)
            boxes << box.second;
        const QStringList names = s.f.medium.faults().failedAt()
                                      ? s.f.medium.faults().calls().isEmpty()
                                            ? QStringList()
                                            : QStringList{s.f.medium.faults().calls().last().name}
                                      : QStringList();
        qInfo("%d %s [%s] current %d, fault %s %s; dados: %s", s.step, qPrintable(action),
              qPrintable(boxes.join(" | ")), m.current,
              s.f.medium.faults().failedAt() ? qPrintable(describe(*s.f.medium.faults().failedAt())) : "-",
              qPrintable(names.join(' ')), qPrintable(splitTextLines(s.f.medium.bytes("dados.cot")).value(0)));
    }
    s.f.medium.clearFaults();
    if (s.prompter.errorShown())
        ++s.failedActions;
    check(s, action);
}

// "Exportar planilha..." into a file of the user's folder, now and then one that is there already
// (replaced or kept as the user answers) or none (Cancel). A sheet written shows the saved prices;
// one not written is left as it was.
QString TestLongSession::exportSheet(Session& s)
{
    const int kind = int(s.random.bounded(3));
    const QString path = s.random.bounded(8) == 0 ? QString()
                                                  : QDir(s.exports.path())
                                                        .filePath(QStringLiteral("planilha%1.%2")
                                                                      .arg(s.random.bounded(2))
                                                                      .arg(QLatin1String(kSheetSuffixes[kind])));
    const QByteArray before = path.isEmpty() ? QByteArray() : fileBytes(path);
    const bool existed = !path.isEmpty() && QFileInfo::exists(path);
    s.sheets.exportPath = path;
    s.c().Exportarplanilha1->trigger();
    const QString action = QStringLiteral("export ") + QFileInfo(path).fileName();
    if (path.isEmpty())
        return action;
    const bool written = !s.prompter.errorShown() && (!existed || s.prompter.confirmAnswer == MessageAnswer::Ok);
    if (written) {
        const QList<Row> rows = rowsOfSheet(fileBytes(path), SheetFormat(kind), kProducts);
        if (rows != s.model.saved)
            QTest::qFail(qPrintable(action + QStringLiteral(": the sheet does not show the saved prices")), __FILE__,
                         __LINE__);
        ++s.sheetsExported;
    } else if (fileBytes(path) != before || QFileInfo::exists(path) != existed) {
        QTest::qFail(qPrintable(action + QStringLiteral(": a sheet not written changed")), __FILE__, __LINE__);
    }
    return action;
}

// "Importar planilha..." of a sheet the user filled: new prices and brands for some products, in
// any of the three formats, imported or declined in the summary.
QString TestLongSession::importSheet(Session& s)
{
    Model& m = s.model;
    const int kind = int(s.random.bounded(3));
    ExportSheet sheet;
    sheet.processo = s.f.state.cabecalho.processo;
    QList<Row> wanted = m.saved;
    for (int i = 0; i < kProducts; ++i) {
        if (s.random.bounded(2) == 0)
            continue;
        ExportRow row;
        row.codigo = i + 1;
        row.nome = QStringLiteral("PRODUTO %1").arg(i + 1);
        const qint64 valor = qint64(s.random.bounded(1, 100000000));
        row.valor = double(valor) / 10000;
        for (int n = int(s.random.bounded(0, 10)); n > 0; --n)
            row.marca += QLatin1Char("ABCXYZ019"[s.random.bounded(9)]);
        sheet.rows.append(row);
        wanted[i] = {row.marca, valor};
    }
    const QString path =
        QDir(s.exports.path()).filePath(QStringLiteral("preenchida.%1").arg(QLatin1String(kSheetSuffixes[kind])));
    QString error;
    const std::optional<QByteArray> bytes = writeSheet(sheet, SheetFormat(kind), &error);
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size()) {
        QTest::qFail(qPrintable(QStringLiteral("the filled sheet was not written: ") + error), __FILE__, __LINE__);
        return QString();
    }
    file.close();

    s.sheets.importPath = path;
    s.sheets.accept = s.random.bounded(4) != 0;
    s.sheets.reviewed = false;
    s.c().Importarplanilha1->trigger();
    if (s.sheets.reviewed && s.sheets.accept && s.sheets.hadChanges &&
        (!s.prompter.errorShown() || savedDespiteError(s, wanted))) {
        m.saved = wanted;
        ++s.sheetsImported;
    }
    return QStringLiteral("import ") + QFileInfo(path).fileName();
}

// "Preços anteriores": the rows chosen take the candidate's price and brand, as typed; cancelled or
// failed, nothing changes.
QString TestLongSession::previousPrices(Session& s)
{
    Model& m = s.model;
    s.priceMemory.shown = false;
    s.priceMemory.chosen.clear();
    s.c().Precosanteriores1->trigger();
    if (!s.f.state.mat_prod.isEmpty())
        QTest::qFail("the tables were left loaded", __FILE__, __LINE__);
    QList<Row> wanted = m.saved;
    for (const PriceChoice& choice : std::as_const(s.priceMemory.chosen))
        wanted[int(choice.productRow)] = {typedBrand(choice.candidate.brand), choice.candidate.price};
    if (s.priceMemory.shown && !s.priceMemory.chosen.isEmpty() &&
        (!s.prompter.errorShown() || savedDespiteError(s, wanted))) {
        m.saved = wanted;
        ++s.pricesApplied;
    }
    return QStringLiteral("previous prices, %1 chosen").arg(s.priceMemory.chosen.size());
}

void TestLongSession::check(Session& s, const QString& action)
{
    const Model& m = s.model;
    const QString where = QStringLiteral("action %1 (%2)").arg(s.step).arg(action);
    QVERIFY2(s.window->isVisible(), qPrintable(where));
    QVERIFY2(!s.c().volta.ifBuilt() || s.c().volta->isHidden() != m.viewOpen, qPrintable(where));

    // Out of the product view every menu is there again, whatever failed.
    if (!m.viewOpen) {
        for (QAction* item : s.c().topLevelItems())
            QVERIFY2(item->isEnabled(), qPrintable(where + ": " + item->objectName()));
    }

    // dados.cot reads back and holds the last successful save.
    const QList<Row> rows = rowsOf(s.f.medium.bytes(QStringLiteral("dados.cot")));
    QVERIFY2(rows.size() == kProducts, qPrintable(where + ": " + s.f.medium.bytes(QStringLiteral("dados.cot"))));
    for (int i = 0; i < kProducts; ++i) {
        const Row& found = rows.at(i);
        const Row& wanted = m.saved.at(i);
        QVERIFY2(found == wanted, qPrintable(QStringLiteral("%1: product %2 holds \"%3\" %4, the model \"%5\" %6")
                                                 .arg(where)
                                                 .arg(i + 1)
                                                 .arg(found.marca)
                                                 .arg(found.valor)
                                                 .arg(wanted.marca)
                                                 .arg(wanted.valor)));
    }

    // regin.txt: absent, or what the last proposal that succeeded wrote.
    if (s.f.medium.has(QStringLiteral("regin.txt"))) {
        QVERIFY2(m.proposalWritten, qPrintable(where));
        QCOMPARE(s.f.medium.bytes(QStringLiteral("regin.txt")), m.proposal);
    } else {
        QVERIFY2(!m.proposalWritten, qPrintable(where));
    }

    // Both header files name one supplier.
    const QString regcab = supplierOf(s.f.medium.bytes(QStringLiteral("regcab.txt")));
    if (s.f.medium.has(QStringLiteral("cliente.cot"))) {
        const QString cliente =
            dad_cab::fromRecord(s.f.medium.bytes(QStringLiteral("cliente.cot"))).fornecedor.trimmed();
        QVERIFY2(cliente == regcab, qPrintable(where + ": " + cliente + " / " + regcab));
    }

    for (const QString& folder : {s.f.medium.path(), s.exports.path()}) {
        const QStringList left = QDir(folder).entryList({QStringLiteral("~cot*")}, QDir::AllEntries | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(where + ": " + left.join(' ')));
    }
}

QTEST_MAIN(TestLongSession)
#include "tst_longsession.moc"
