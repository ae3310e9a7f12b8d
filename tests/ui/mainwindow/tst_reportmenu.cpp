/*
 * Checks that the items of the reports menu reach their commands through the real window. Each
 * test lays files on a temporary medium, opens the window with a fake report component, triggers
 * an action by its object name and reads the recorded jobs. Besides the plain run of each report
 * it covers a failed write of regin.txt and a whole proposal, from typed prices to the printed
 * total. Boxes must be expected before the action is triggered, because the command runs to its
 * end inside that call.
 */
#include "support/FakeReportSystem.h"
#include "support/WindowFixture.h"

#include "common/CommandError.h"
#include "common/TextLines.h"
#include "reports/ValidationBase.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>

namespace {

// Asked while the medium holds no regin.txt; with one there, kReemissao takes its place.
const QString kPrimeiraEmissao = QStringLiteral("Voce Já finalizou a sua proposta oficial?");
const QString kReemissao = QStringLiteral("Voce Já emitiu uma proposta oficial. Deseja reemiti-la?\r\r"
                                          "Voce deverá inutilizar a proposta emitida anteriormente!");
const QString kRegin = QStringLiteral("regin.txt");

// Two products, the first quoted.
const QStringList kQuoted{WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                          WindowFixture::product(20, "CADERNO", "CAIXA", "3.000")};

// The window with a fake report component; the products are laid down before it opens.
struct ReportFixture : WindowFixture
{
    // False means the window did not open; the fake is not set then, so callers must check the
    // result before running a command.
    bool openWith(const QStringList& dados)
    {
        setProducts(dados);
        if (!open())
            return false;
        window().setReportSystem(&reports);
        return true;
    }

    // The action is found by object name, so renaming it in the window breaks these tests at run
    // time, not when they are built.
    void run(const QString& command)
    {
        QAction* item = window().findChild<QAction*>(command);
        QVERIFY2(item, qPrintable(command));
        item->trigger();
    }

    // Holds after success and failure alike: a command must not leave its tables loaded.
    bool tablesEmpty() const
    {
        return state.mat_prod.isEmpty() && state.mat_tipop.isEmpty() && state.mat_espec.isEmpty() &&
               state.mat_unid.isEmpty();
    }

    FakeReportSystem reports;
};

} // namespace

class TestReportMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportJobs_data();
    void reportJobs();
    void writeFailureKeepsOldProposal();
    void endToEndOnSampleMedium();
};

void TestReportMenu::initTestCase()
{
    // Keeps Qt from quitting when the window of one test closes, as further tests open their own.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestReportMenu::reportJobs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");

    QTest::newRow("listing") << "Listagem1"
                             << "Listagem de produtos";
    QTest::newRow("price check") << "Conferncia1"
                                 << "Conferência de preços";
    QTest::newRow("proposal") << "Propostafinal1"
                              << "Proposta final";
}

// Each item of "Relatórios" runs its command on the window's report system; what the command does
// is tested without windows (tests/commands).
void TestReportMenu::reportJobs()
{
    QFETCH(QString, command);
    QFETCH(QString, title);

    ReportFixture f;
    QVERIFY(f.openWith(kQuoted));
    // The header lines come from the labels as they are when the report runs.
    f.c().cidade->setText(QStringLiteral("CIDADE ALTERADA"));
    // Of the three commands the proposal alone asks before it prints.
    if (command == QLatin1String("Propostafinal1"))
        f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kPrimeiraEmissao, MessageAnswer::Ok);

    f.run(command);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), 1);
    // The title tells the reports apart, so an item wired to the wrong command shows here.
    QCOMPARE(f.reports.jobs().at(0).title, title);
    QVERIFY(f.reports.texts().contains(QStringLiteral("CIDADE ALTERADA")));
    QVERIFY(f.tablesEmpty());
}

void TestReportMenu::writeFailureKeepsOldProposal()
{
    ReportFixture f;
    const QByteArray old = QByteArray("99,7.0000,\"VELHA\",12\r\n");
    f.medium.put(kRegin, old);
    QVERIFY(f.openWith(kQuoted));
    // Comes after openWith, so writes made during the setup and the opening are out of its reach.
    f.medium.faults().failNth(FaultyCalls::Call::Write, 1, ENOSPC);
    f.prompter.expect(MessageKind::Confirmation, kReemissao, MessageAnswer::Ok);
    f.prompter.expect(MessageKind::Error, IoError::fromErrno(ENOSPC).boxText());
    f.run("Propostafinal1");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.bytes(kRegin), old);
    // The failed write stops the command before any report is started.
    QVERIFY(f.reports.jobs().isEmpty());
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.progress.visible());
}

void TestReportMenu::endToEndOnSampleMedium()
{
    ReportFixture f;
    // Leaves the medium empty for the sample, whose files would otherwise mix with the fixture's.
    for (const QString& name : QDir(f.medium.path()).entryList(QDir::Files))
        QVERIFY(QFile::remove(f.medium.path() + '/' + name));
    f.medium.copyFrom(EXAMPLES_DIR "/medium");
    // The sample bid with a registered supplier, so no dialog opens.
    QString header = splitTextLines(f.medium.bytes("regcab.txt")).value(0);
    // Fills the empty field just before SECRETARIA and, on the next line, the one that ends the
    // header.
    header.replace(QStringLiteral(",\"\",\"SECRETARIA"), QStringLiteral(",\"PAPELARIA MODELO\",\"SECRETARIA"));
    header.replace(QRegularExpression(QStringLiteral(",\"\"$")), QStringLiteral(",\"11222333000181\""));
    f.medium.putLines("regcab.txt", {header});
    QVERIFY(f.open());
    f.window().setReportSystem(&f.reports);
    QCOMPARE(f.c().fornecedor->text(), QStringLiteral("PAPELARIA MODELO"));

    // 1001: 400 at 23,9; 1002: 60 at 1,9999 (119,994 cut to 119,99); 1003 left out; 1021: 12,5 at
    // 3,335 (41,6875 cut to 41,68), no brand.
    QVERIFY(f.openProducts());
    f.type("23,9");
    // Return after the price leads to the brand; two more after the brand lead to the price of the
    // next product.
    f.key(Qt::Key_Return);
    f.type("CHAMEX");
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    QCOMPARE(f.c().cod->text(), QStringLiteral("1002"));
    f.type("1,9999");
    f.key(Qt::Key_Return);
    f.type("BIC");
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    // From 1003, where the entry left off, 18 steps lead to 1021.
    for (int i = 0; i < 18; ++i)
        f.c().prox->click();
    QCOMPARE(f.c().cod->text(), QStringLiteral("1021"));
    f.type("3,335");
    f.c().volta->click();
    QVERIFY(!f.c().cidade->isHidden());

    f.prompter.expect(MessageKind::Confirmation, kPrimeiraEmissao, MessageAnswer::Ok);
    f.run("Propostafinal1");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));

    // One line for each priced product, in the order of the list; those passed over with the
    // button are absent.
    QCOMPARE(f.medium.bytes(kRegin), QByteArray("1001,23.9000,\"CHAMEX\",400\r\n"
                                                "1002,1.9999,\"BIC\",60\r\n"
                                                "1021,3.3350,\"\",12.5\r\n"));
    // 9560 + 119,99 + 41,68; codes × prices: 23923,9 + 2003,8998 + 3405,035 = 29332,8348.
    QCOMPARE(f.reports.jobs().size(), 1);
    QCOMPARE(f.reports.jobs().at(0).destination, ReportDestination::Printer);
    // Rounding in place of cutting would turn 41,6875 into 41,69 and the total into 9.721,68.
    const FakeReportSystem::Item total = f.reports.find(QStringLiteral("9.721,67"));
    QCOMPARE(total.size, 13);
    QCOMPARE(total.x, 14.0);
    // Uses the whole part, 29332, of the sum worked out above, added to base_validacao.
    const FakeReportSystem::Item code = f.reports.find(QString::number(base_validacao + 29332));
    QCOMPARE(code.size, 14);
    QCOMPARE(code.page, total.page);
    QVERIFY(f.tablesEmpty());
}

QTEST_MAIN(TestReportMenu)
#include "tst_reportmenu.moc"
