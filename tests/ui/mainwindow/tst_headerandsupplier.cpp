/*
 * Drives the main window through its header labels, its closing rules and the change of supplier,
 * then checks the labels, the shared state and the bytes left on a test medium. Every test builds
 * its own WindowFixture, so no file or state passes from one to the next, and messages are
 * scripted on the prompter before the action that raises them. The supplier dialog is answered in
 * two ways: a timer cancels the real one while the window is being built, and a subclass of the
 * window replaces it once the window exists. The last test repeats one change with a different
 * file call failing each round.
 */
#include "support/WindowFixture.h"

#include "header/HeaderLine.h"
#include "header/HeaderRecord.h"
#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The supplier dialog of a fresh medium, answered with Cancelar.
void cancelSupplierDialogWhenShown(bool& seen)
{
    // Polling is needed because the modal dialog holds up the code that opened it, so nothing
    // after that call could click the button. Start it before the dialog opens, and keep the flag
    // alive as long as the timer, since the lambda holds a reference to it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("btnCancelar"))) {
            seen = true;
            // Stopped before the click, so that no further tick runs once the dialog is closing.
            // deleteLater() is used because the timer is still inside its own signal here.
            timer->stop();
            timer->deleteLater();
            cancel->click();
        }
    });
    timer->start();
}

} // namespace

class TestHeaderAndSupplier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerShown();
    void closeOnlyBySair();
    void noSupplierEndsProgram();
    void brokenHeaderRecordKeepsLabels();
    void supplierChange_data();
    void supplierChange();
    void supplierChangeRefused();
    void supplierChangeFailsAtAnyCall_data();
    void supplierChangeFailsAtAnyCall();
};

void TestHeaderAndSupplier::initTestCase()
{
    // Tests close windows while the process goes on. By default Qt asks the application to quit
    // when the last window closes, which could end the event loop of a later dialog.
    QApplication::setQuitOnLastWindowClosed(false);
}

namespace {

// The supplier dialog answered by the test.
class ScriptedSupplierWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // Left empty, it stands for a dialog the user cancelled.
    std::optional<SupplierEntry> answer;
    // Grows by two entries a call, name first, so an empty list means that the dialog was not
    // asked for.
    QStringList asked;
    // C++ does not dispatch to this override while the MainWindow constructor runs, so the script
    // answers only calls made after construction.
    std::optional<SupplierEntry> askSupplier(const QString& nome, const QString& cnpj_cpf) override
    {
        asked << nome << cnpj_cpf;
        return answer;
    }
};

} // namespace

void TestHeaderAndSupplier::headerShown()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.cidade->text(), QStringLiteral("CIDADE DE TESTE"));
    QCOMPARE(c.fornecedor->text(), QStringLiteral("FORNECEDOR TESTE"));
    QCOMPARE(c.processo->text(), QStringLiteral("00120/15"));
    QCOMPARE(c.tipo->text(), QStringLiteral("PREGAO"));
    QCOMPARE(c.cnpj_cpf->text(), QStringLiteral("11222333000181"));
    QVERIFY(f.state.fornecedor_ok);
    QCOMPARE(f.state.tela_ajuda, 1);
    QVERIFY(f.medium.has(QStringLiteral("cliente.cot")));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHeaderAndSupplier::closeOnlyBySair()
{
    WindowFixture f;
    QVERIFY(f.open());
    // The window manager's close (Alt+F4) is refused.
    QVERIFY(!f.window().close());
    QVERIFY(f.window().isVisible());
    QVERIFY(f.openProducts());
    // Sair is disabled in the product view.
    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.window().isVisible());
    // Sair has to be enabled again before it can be triggered, so the product view is left first.
    f.c().volta->click();
    f.c().Sair1->trigger();
    QVERIFY(!f.window().isVisible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHeaderAndSupplier::noSupplierEndsProgram()
{
    WindowFixture f;
    // The third and seventh items, the supplier's name and number, are empty, and that is what
    // brings up the dialog.
    const QByteArray header = "\"CIDADE\",7,\"\",\"ORGAO\",\"0012015\",\"PREGAO\",\"\"\r\n";
    f.medium.put("regcab.txt", header);
    bool dialogSeen = false;
    cancelSupplierDialogWhenShown(dialogSeen);
    // The constructor runs the dialog, so the timer above must already be ticking and the flag is
    // set by the time the next line reads it.
    MainWindow w(f.state, f.medium.medium(), f.prompter);
    QVERIFY(dialogSeen);
    QVERIFY(!f.state.fornecedor_ok);
    // The label still has its initial text although the record holds a city: without a supplier
    // the header is not shown.
    QCOMPARE(w.controls().cidade->text(), QStringLiteral("cidade"));
    w.show();
    // The window closes by itself once events run, hence the retrying check instead of a plain one
    // after show().
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(f.medium.bytes("regcab.txt"), header);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHeaderAndSupplier::brokenHeaderRecordKeepsLabels()
{
    WindowFixture f;
    // The file exists but its 175 bytes end before the record has been read, which gives the error
    // expected below.
    f.medium.put("cliente.cot", QByteArray(175, 'x'));
    f.prompter.expect(MessageKind::Error, "Read beyond end of file.");
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.cidade->text(), QStringLiteral("cidade"));
    QCOMPARE(c.cnpj_cpf->text(), QStringLiteral("cnpj_cpf"));
    QVERIFY(f.state.fornecedor_ok);
    QCOMPARE(f.state.tela_ajuda, 1);
    // Gives a pending close time to arrive, as it does in noSupplierEndsProgram. Here the supplier
    // counts as known, so the window has to stay.
    QTest::qWait(20);
    QVERIFY(f.window().isVisible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHeaderAndSupplier::supplierChange_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("entered");
    // What the dialog must have been offered, name then number. An empty list means it must not
    // open at all, while two empty strings mean it opens blank.
    QTest::addColumn<QStringList>("prefilled");

    const QString seven = "\"CIDADE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\",\"11222333000181\"";
    // The same line without its last item, the number. It is accepted for a change, but then not
    // even the name is offered.
    const QString six = "\"CIDADE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\"";
    QTest::newRow("changed") << seven << true << true << QStringList{"FORNECEDOR TESTE", "11222333000181"};
    QTest::newRow("six items, not prefilled") << six << true << true << QStringList{"", ""};
    QTest::newRow("question cancelled") << seven << false << false << QStringList{};
    QTest::newRow("dialog cancelled") << seven << true << false << QStringList{"FORNECEDOR TESTE", "11222333000181"};
}

void TestHeaderAndSupplier::supplierChange()
{
    QFETCH(QString, header);
    QFETCH(bool, confirmed);
    QFETCH(bool, entered);
    QFETCH(QStringList, prefilled);

    WindowFixture f;
    f.medium.putLines("regcab.txt", {header});
    ScriptedSupplierWindow w(f.state, f.medium.medium(), f.prompter);
    const MainWindowControls& c = w.controls();
    // The help is opened first so that hiding it can be checked below, which applies to the
    // cancelled rows as well.
    c.Ajuda1->trigger();
    QVERIFY(!c.Memo1->isHidden());
    // Both copies are taken after the window is built, so they compare the change alone and not
    // what start-up wrote.
    const QByteArray dados = f.medium.bytes("dados.cot");
    const QByteArray regcab = f.medium.bytes("regcab.txt");

    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, "Deseja alterar dados do fornecedor?",
                      confirmed ? MessageAnswer::Ok : MessageAnswer::Cancel);
    if (entered) {
        w.answer = SupplierEntry{"NOVO FORNECEDOR", "52998224725"};
        f.prompter.expect(MessageKind::Information, "Informações alteradas");
    }
    // Values that differ from the ones a finished change sets: both must turn to 1 on success and
    // stay 0 and 4 on a cancel.
    f.state.cabecalho.produtos_ok = 0;
    f.state.tela_ajuda = 4;
    c.Fornecedor1->trigger();

    QVERIFY(c.Memo1->isHidden());
    QCOMPARE(w.asked, prefilled);
    if (entered) {
        // Only the third and seventh items differ from the old line. The six-item row gains its
        // seventh here, so both forms end as the same record.
        QCOMPARE(QString::fromLatin1(f.medium.bytes("regcab.txt")),
                 "\"CIDADE\",7,\"NOVO FORNECEDOR\",\"ORGAO\",\"0012015\",\"PREGAO\",\"52998224725\"\r\n");
        QCOMPARE(c.fornecedor->text(), QStringLiteral("NOVO FORNECEDOR"));
        QCOMPARE(c.cnpj_cpf->text(), QStringLiteral("52998224725"));
        QCOMPARE(dad_cab::fromRecord(f.medium.bytes("cliente.cot")).fornecedor, QStringLiteral("NOVO FORNECEDOR"));
        QCOMPARE(f.state.cabecalho.produtos_ok, 1);
        QCOMPARE(f.state.tela_ajuda, 1);
    } else {
        QCOMPARE(f.medium.bytes("regcab.txt"), regcab);
        QCOMPARE(c.fornecedor->text(), QStringLiteral("FORNECEDOR TESTE"));
        QCOMPARE(f.state.cabecalho.produtos_ok, 0);
        QCOMPARE(f.state.tela_ajuda, 4);
    }
    QVERIFY(f.state.fornecedor_ok);
    // The prices already entered stay.
    QCOMPARE(f.medium.bytes("dados.cot"), dados);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHeaderAndSupplier::supplierChangeRefused()
{
    // A blank inside field 2 makes eight items: the line is not understood and must survive.
    WindowFixture f;
    const QString header = "\"CIDADE\",12 34,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\",\"11222333000181\"";
    f.medium.putLines("regcab.txt", {header});
    ScriptedSupplierWindow w(f.state, f.medium.medium(), f.prompter);
    QVERIFY(f.medium.has("cliente.cot"));
    const QByteArray regcab = f.medium.bytes("regcab.txt");
    // An answer is ready, so a change that wrongly went ahead would show in the list of questions
    // and in the file.
    w.answer = SupplierEntry{"NOVO", "52998224725"};
    f.prompter.expect(MessageKind::Confirmation, "Deseja alterar dados do fornecedor?", MessageAnswer::Ok);
    f.prompter.expect(MessageKind::Error,
                      "O cabeçalho da licitação (regcab.txt) não está no formato esperado e não foi alterado.");
    w.controls().Fornecedor1->trigger();
    // Refused before the dialog opens, so no supplier is typed in vain.
    QCOMPARE(w.asked, QStringList());
    QCOMPARE(f.medium.bytes("regcab.txt"), regcab);
    QVERIFY(f.medium.has("cliente.cot"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHeaderAndSupplier::supplierChangeFailsAtAnyCall_data()
{
    QTest::addColumn<int>("error");
    // The rows are errno values, which the chosen file call reports as its failure.
    QTest::newRow("I/O error") << EIO;
    QTest::newRow("no space") << ENOSPC;
    QTest::newRow("permission denied") << EACCES;
}

void TestHeaderAndSupplier::supplierChangeFailsAtAnyCall()
{
    // Each file call of the change fails in turn, the deletion of cliente.cot among them: the two
    // files must still name one supplier, the one the window shows, and a failure must be told.
    QFETCH(int, error);
    const QString oldName = QStringLiteral("FORNECEDOR TESTE");
    const QString newName = QStringLiteral("NOVO FORNECEDOR");
    QSet<FaultyCalls::Call> failedKinds;
    int failures = 0;
    // Round 1 fails the first file call, round 2 the second, and so on. If a change made 8 calls,
    // round 9 would find none left to fail, finish normally and end the loop.
    for (int nth = 1;; ++nth) {
        WindowFixture f;
        ScriptedSupplierWindow w(f.state, f.medium.medium(), f.prompter);
        const QByteArray regcab = f.medium.bytes("regcab.txt");
        const QByteArray cliente = f.medium.bytes("cliente.cot");
        w.answer = SupplierEntry{newName, "52998224725"};
        f.prompter.expect(MessageKind::Confirmation, "Deseja alterar dados do fornecedor?", MessageAnswer::Ok);
        FaultyCalls& faults = f.medium.faults();
        // Armed after the window is built and the copies are read, so call 1 is the first one the
        // change makes.
        faults.failNthOfAny(nth, error);
        w.controls().Fornecedor1->trigger();
        // Fetched before the faults are cleared, and they are cleared before the checks below,
        // whose own reads must not fail.
        const std::optional<FaultyCalls::Call> failedAt = faults.failedAt();
        f.medium.clearFaults();

        const QList<ScriptedPrompter::Message>& shown = f.prompter.shown();
        // Exactly the question and one outcome, so a failure is told once and not followed by a
        // success message.
        QCOMPARE(shown.size(), 2);
        // Judged by the message, not by the fault: a failed call may still end in success, and
        // then the new name must be in place everywhere.
        const bool failed = shown.at(1).kind == MessageKind::Error;
        if (!failed)
            QCOMPARE(shown.at(1).text, QStringLiteral("Informações alteradas"));
        const QString named = tokenizeHeaderLine(QString::fromLatin1(f.medium.bytes("regcab.txt"))).value(2);
        QVERIFY2(
            named == (failed ? oldName : newName),
            qPrintable(
                QString("call %1 (%2): %3").arg(nth).arg(failedAt ? describe(*failedAt) : "none", shown.at(1).text)));
        if (failed) {
            ++failures;
            failedKinds.insert(*failedAt);
            // Put back as they were, byte for byte.
            QCOMPARE(f.medium.bytes("regcab.txt"), regcab);
            QCOMPARE(f.medium.bytes("cliente.cot"), cliente);
        } else {
            QCOMPARE(dad_cab::fromRecord(f.medium.bytes("cliente.cot")).fornecedor.trimmed(), newName);
        }
        QCOMPARE(f.state.cabecalho.fornecedor.trimmed(), named);
        QCOMPARE(w.controls().fornecedor->text(), named);
        QVERIFY(f.state.fornecedor_ok);
        // Leftover working files would match this pattern. Hidden ones are listed too, so none
        // goes unnoticed.
        const QStringList left = QDir(f.medium.path()).entryList({"~cot*"}, QDir::AllEntries | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        if (!failedAt)
            break;
    }
    // Without these checks the loop would also pass if no call ever failed. Each of the three
    // kinds must have led to a reported failure at least once.
    QVERIFY(failures > 5);
    QVERIFY(failedKinds.contains(FaultyCalls::Call::Unlink));
    QVERIFY(failedKinds.contains(FaultyCalls::Call::Rename));
    QVERIFY(failedKinds.contains(FaultyCalls::Call::Create));
}

QTEST_MAIN(TestHeaderAndSupplier)
#include "tst_headerandsupplier.moc"
