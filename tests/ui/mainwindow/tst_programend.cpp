/*
 * Checks how the main window ends on request while a typed price may be unsaved. The data-driven
 * test calls endOnRequest with a callback that says whether the user may be asked, then compares
 * the returned value, the window and dados.cot. The other two tests raise a real SIGTERM, which
 * TerminationSignals passes on to endOnSignal. The entry is the price 7 for the first product, so
 * a finished save shows as kPricedLine and a failed one as the old bytes.
 */
#include "support/WindowFixture.h"

#include "app/TerminationSignals.h"
#include "common/CommandError.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <csignal>

namespace {

const QString kAskLeaveUnsaved =
    QStringLiteral("Não foi possível gravar os preços.\r\rDeseja voltar sem gravar? Os preços e marcas digitados "
                   "desde a última gravação serão perdidos.");
// The first product after the entry: 7 is stored with four decimals, and the field before it is
// empty because no brand is typed.
const QString kPricedLine = QStringLiteral("10,1,CANETA AZUL,UNIDADE,250.000,,7.0000");

void failCommitOfDados(WindowFixture& f)
{
    // The save breaks at its commit, when dados.cot would be replaced, so the old file must still
    // be whole afterwards.
    f.medium.faults().failNth(FaultyCalls::Call::Rename, 1, ENOSPC, QStringLiteral("dados.cot"));
}

// Answers each box by raising the signal first, as a shutdown that comes while the user reads it.
class SignalWhileAskedPrompter : public Prompter
{
public:
    // Must be set before the first box, as showMessage dereferences it.
    QWidget* window = nullptr;
    QStringList texts;
    // Once false it stays false, so a single box that finds the window hidden fails the test.
    bool visibleAfterSignal = true;

    MessageAnswer showMessage(MessageKind, MessageButtons, const QString& text) override
    {
        texts << text;
        std::raise(SIGTERM);
        // Runs the event loop, so the request can reach the window while the command is still
        // inside this box.
        QTest::qWait(50);
        visibleAfterSignal = visibleAfterSignal && window->isVisible();
        // For the second box Cancel refuses to leave without saving, which keeps the product view
        // and the entry.
        return MessageAnswer::Cancel;
    }
};

} // namespace

class TestProgramEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endRequest_data();
    void endRequest();
    void realSigterm();
    void signalDuringBoxWaitsForCommand();
};

void TestProgramEnd::initTestCase()
{
    // The tests close their windows; with Qt's default the last one closing would ask the whole
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestProgramEnd::endRequest_data()
{
    QTest::addColumn<bool>("inProducts");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<int>("answer"); // to the question after a failed save
    QTest::addColumn<bool>("ends");

    QTest::newRow("header view") << false << false << true << -1 << true;
    QTest::newRow("product view saved") << true << false << true << -1 << true;
    QTest::newRow("product view saved, nobody to ask") << true << false << false << -1 << true;
    QTest::newRow("save fails, leave without") << true << true << true << int(MessageAnswer::Ok) << true;
    QTest::newRow("save fails, stay") << true << true << true << int(MessageAnswer::Cancel) << false;
    // With nobody to ask, a failed save keeps the program open instead of dropping the entry.
    QTest::newRow("save fails, nobody to ask") << true << true << false << -1 << false;
}

void TestProgramEnd::endRequest()
{
    QFETCH(bool, inProducts);
    QFETCH(bool, saveFails);
    QFETCH(bool, mayAsk);
    QFETCH(int, answer);
    QFETCH(bool, ends);

    WindowFixture f;
    QVERIFY(f.open());
    const QByteArray before = f.medium.bytes("dados.cot");
    if (inProducts) {
        QVERIFY(f.openProducts());
        f.type("7");
    }
    if (saveFails)
        failCommitOfDados(f);
    // -1 stands for no box at all; otherwise the error comes first and the question after it.
    if (answer >= 0) {
        f.prompter.expect(MessageKind::Error, "Disk full.");
        f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskLeaveUnsaved, MessageAnswer(answer));
    }

    QCOMPARE(f.window().endOnRequest([mayAsk] { return mayAsk; }), ends);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.window().isVisible(), !ends);
    QVERIFY(!f.progress.visible());
    if (inProducts && !saveFails)
        QCOMPARE(f.dadosLines().value(0), kPricedLine);
    else
        QCOMPARE(f.medium.bytes("dados.cot"), before);
    if (!ends) {
        // Still in the product view with the entry, to try again.
        QVERIFY(!f.c().vr_unitario->isHidden());
        // The entry reached the table before the save was tried, so the failure loses nothing.
        QCOMPARE(f.state.mat_prod.at(0).valor, 7.0);
    }
}

void TestProgramEnd::realSigterm()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no termination signals: it ends a session through the session manager");
#endif
    WindowFixture f;
    // Must stand before the signal is raised: the default action of SIGTERM would kill the test
    // process.
    TerminationSignals signalBridge;
    QVERIFY(signalBridge.isInstalled());
    QVERIFY(f.open());
    QObject::connect(&signalBridge, &TerminationSignals::terminationRequested, &f.window(), &MainWindow::endOnSignal);
    QVERIFY(f.openProducts());
    f.type("7");

    std::raise(SIGTERM);
    QTRY_VERIFY(!f.window().isVisible());
    QCOMPARE(f.dadosLines().value(0), kPricedLine);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestProgramEnd::signalDuringBoxWaitsForCommand()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no termination signals: it ends a session through the session manager");
#endif
    // The signal comes while "Voltar" shows its error box: the tables must not be saved or freed
    // under the running command; once it is over the end is taken up, with the save tried again.
    WindowFixture f;
    TerminationSignals signalBridge;
    SignalWhileAskedPrompter prompter;
    // A window of its own, because it needs the prompter that raises signals; the fixture lends
    // its state and medium.
    MainWindow w(f.state, f.medium.medium(), prompter);
    prompter.window = &w;
    QObject::connect(&signalBridge, &TerminationSignals::terminationRequested, &w, &MainWindow::endOnSignal);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.controls().Cotao2->trigger();
    w.controls().vr_unitario->setFocus();
    QTest::keyClicks(w.controls().vr_unitario, "7");
    failCommitOfDados(f);
    // Returns when the command is over, so both boxes have been answered by the next line.
    w.controls().volta->click();
    QCOMPARE(prompter.texts, (QStringList{"Disk full.", kAskLeaveUnsaved}));
    QVERIFY(prompter.visibleAfterSignal);
    QCOMPARE(f.state.mat_prod.at(0).valor, 7.0);

    // After the command the end is tried; the medium takes the save now.
    f.medium.clearFaults();
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(f.dadosLines().value(0), kPricedLine);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here.
QTEST_MAIN(TestProgramEnd)
#include "tst_programend.moc"
