/*
 * Tests the listing, price check and proposal commands, triggered by their menu actions, against a
 * fake report component that records jobs and drawn items. A command converts the buyer's list
 * when it must, loads the tables, may refuse when nothing is quoted, prints, and frees the tables
 * again. The proposal also asks a question after the load and writes regin.txt before the output
 * options. The tests break this path at its different stages and check which boxes came, which
 * files changed and that the tables are empty. Expected boxes have to be registered before the
 * command runs, as it answers them on its way.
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
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>

namespace {

// Shown when no product has a price; a brand alone does not count as quoted.
const QString kNadaCotado = QStringLiteral("Não foi cotado nenhum produto!");
// The first question is asked while there is no regin.txt, the second once there is one.
const QString kPrimeiraEmissao = QStringLiteral("Voce Já finalizou a sua proposta oficial?");
const QString kReemissao = QStringLiteral("Voce Já emitiu uma proposta oficial. Deseja reemiti-la?\r\r"
                                          "Voce deverá inutilizar a proposta emitida anteriormente!");
const QString kConvertendo = QStringLiteral("Convertendo arquivo de produtos...");
const QString kRegin = QStringLiteral("regin.txt");

// Two products, the first quoted.
const QStringList kQuoted{WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                          WindowFixture::product(20, "CADERNO", "CAIXA", "3.000")};
// Code, price, brand and quantity of the quoted product: 250.000 becomes 250. Product 20 has no
// price and so gets no line.
const QByteArray kQuotedRegin = "10,1.5000,\"ALFA\",250\r\n";

// The window with a fake report component; the products are laid down before it opens.
struct ReportFixture : WindowFixture
{
    // The products must be on the medium before open, and the fake must be set before a command
    // runs, so that its jobs land in reports.
    bool openWith(const QStringList& dados)
    {
        setProducts(dados);
        if (!open())
            return false;
        window().setReportSystem(&reports);
        return true;
    }

    // trigger runs the command to its end, boxes included, so callers can check the results on the
    // next line. A failed QVERIFY2 leaves this helper alone: the test is marked as failed, but the
    // caller goes on.
    void run(const QString& command)
    {
        QAction* item = window().findChild<QAction*>(command);
        QVERIFY2(item, qPrintable(command));
        item->trigger();
    }

    // A snapshot by name and content: comparing two of them shows an added, a removed and a
    // changed file alike.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(medium.path()).entryList(QDir::Files))
            out.insert(name, medium.bytes(name));
        return out;
    }

    // The tables a command loads have to be freed on every way out, be it success, refusal, cancel
    // or error.
    bool tablesEmpty() const
    {
        return state.mat_prod.isEmpty() && state.mat_tipop.isEmpty() && state.mat_espec.isEmpty() &&
               state.mat_unid.isEmpty();
    }

    FakeReportSystem reports;
};

} // namespace

class TestReportCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportJobs_data();
    void reportJobs();
    void priceCheckWithNothingQuoted();
    void conversion_data();
    void conversion();
    void failedLoadUnloads_data();
    void failedLoadUnloads();
    void cancelInOutputOptions_data();
    void cancelInOutputOptions();
    void reissue_data();
    void reissue();
    void writeFailureKeepsOldProposal();
    void endToEndOnSampleMedium();
};

void TestReportCommands::initTestCase()
{
    // Windows come and go with the tests, and by default Qt would take the last one closing as a
    // request to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestReportCommands::reportJobs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("pdf");
    // The letter that state.tipo_relat must hold after the run.
    QTest::addColumn<QString>("tipo");
    // A text that must be among the items the report draws.
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("title");

    QTest::newRow("listing") << "Listagem1" << int(ReportDestination::Preview) << int(PageOrientation::Portrait)
                             << "listagem.pdf"
                             << "L"
                             << "VALOR TOTAL"
                             << "Listagem de produtos";
    QTest::newRow("price check") << "Conferncia1" << int(ReportDestination::Preview) << int(PageOrientation::Landscape)
                                 << "conferencia.pdf"
                                 << "C"
                                 << "VR total"
                                 << "Conferência de preços";
    QTest::newRow("proposal") << "Propostafinal1" << int(ReportDestination::Printer) << int(PageOrientation::Landscape)
                              << "proposta.pdf"
                              << "P"
                              << "Código de validação"
                              << "Proposta final";
}

void TestReportCommands::reportJobs()
{
    QFETCH(QString, command);
    QFETCH(int, destination);
    QFETCH(int, orientation);
    QFETCH(QString, pdf);
    QFETCH(QString, tipo);
    QFETCH(QString, printed);
    QFETCH(QString, title);

    ReportFixture f;
    QVERIFY(f.openWith(kQuoted));
    // The header lines come from the labels as they are when the report runs.
    f.c().cidade->setText(QStringLiteral("CIDADE ALTERADA"));
    // -1 tells a report that never ran from one that ran on an empty table.
    qint32 rowsDuringRun = -1;
    // The tables are empty again once run returns, so the row count has to be taken while the
    // report executes.
    f.reports.setOnExecute([&] { rowsDuringRun = qint32(f.state.mat_prod.size()); });
    if (command == QLatin1String("Propostafinal1"))
        f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kPrimeiraEmissao, MessageAnswer::Ok);

    f.run(command);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // Checked before at(0), which needs at least one job.
    QCOMPARE(f.reports.jobs().size(), 1);
    const ReportJob& job = f.reports.jobs().at(0);
    QCOMPARE(int(job.destination), destination);
    QCOMPARE(int(job.orientation), orientation);
    QVERIFY(job.previewMaximized);
    QCOMPARE(job.pdfFileName, pdf);
    QCOMPARE(job.title, title);
    QCOMPARE(f.state.tipo_relat, tipo);
    QCOMPARE(rowsDuringRun, 2);
    const QStringList texts = f.reports.texts();
    QVERIFY2(texts.contains(printed), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("CIDADE ALTERADA")));
    QVERIFY(texts.contains(QStringLiteral("CANETA AZUL")));
    QVERIFY(f.tablesEmpty());
    // Freeing the tables does not reset prod_atual: it still holds 2, for the two products.
    QCOMPARE(f.state.prod_atual, 2);
    QVERIFY(!f.progress.visible());
}

void TestReportCommands::priceCheckWithNothingQuoted()
{
    ReportFixture f;
    // The product has the brand ALFA but no price.
    QVERIFY(f.openWith({WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA")}));
    const auto before = f.files();
    f.prompter.expect(MessageKind::Information, MessageButtons::Ok, kNadaCotado, MessageAnswer::Ok);
    f.run("Conferncia1");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(f.reports.jobs().isEmpty());
    QVERIFY(f.tablesEmpty());
    QCOMPARE(f.files(), before);

    // The listing never refuses.
    f.run("Listagem1");
    // Still one in total, as the refused price check added no job.
    QCOMPARE(f.reports.jobs().size(), 1);
}

void TestReportCommands::conversion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("produtosOk");
    QTest::addColumn<bool>("dadosPresent");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("jobs");

    const QString none;
    // The text is taken from the error class, so the expected box follows any change of its
    // wording.
    const QString notFound = IoError(IoError::FileNotFound).boxText();
    // Either cause is enough for the listing to convert: flag 0 with the file there, or the file
    // missing with flag 1. The third row has neither and prints the file as it is.
    QTest::newRow("listing, flag 0") << "Listagem1" << 0 << true << true << none << 1;
    QTest::newRow("listing, no dados.cot") << "Listagem1" << 1 << false << true << none << 1;
    QTest::newRow("listing, nothing to do") << "Listagem1" << 1 << true << false << none << 1;
    // The conversion does run here, but the fresh list has no prices, so the command then stops at
    // the refusal with no job.
    QTest::newRow("price check, flag 0") << "Conferncia1" << 0 << true << true << kNadaCotado << 0;
    QTest::newRow("price check, no dados.cot") << "Conferncia1" << 1 << false << true << kNadaCotado << 0;
    QTest::newRow("proposal, flag 0") << "Propostafinal1" << 0 << true << true << kNadaCotado << 0;
    // The proposal tests the flag alone, so its load fails.
    QTest::newRow("proposal, no dados.cot") << "Propostafinal1" << 1 << false << false << notFound << 0;
}

void TestReportCommands::conversion()
{
    QFETCH(QString, command);
    QFETCH(int, produtosOk);
    QFETCH(bool, dadosPresent);
    QFETCH(bool, converts);
    QFETCH(QString, message);
    QFETCH(int, jobs);

    // Without a price or brand in it, so the conversion replaces the working file whatever the flag.
    ReportFixture f;
    QVERIFY(f.openWith({WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "9.000")}));
    // Set after opening, so the command meets this value whatever the opening read into the
    // header.
    f.state.cabecalho.produtos_ok = produtosOk;
    if (!dadosPresent)
        QVERIFY(QFile::remove(f.medium.path() + "/dados.cot"));
    // The refusal is an information box and a failed load an error box; an empty message means no
    // box is expected.
    if (message == kNadaCotado)
        f.prompter.expect(MessageKind::Information, message);
    else if (!message.isEmpty())
        f.prompter.expect(MessageKind::Error, message);

    f.run(command);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // The caption is looked up among those shown during the run, because the progress display is
    // hidden again by now.
    QCOMPARE(f.progress.captions().contains(kConvertendo), converts);
    QCOMPARE(f.reports.jobs().size(), jobs);
    // The listing shows what was loaded: CADERNO stands only in the buyer's list.
    if (jobs > 0)
        QCOMPARE(f.reports.texts().contains(QStringLiteral("CADERNO")), converts);
    // A conversion writes the file anew, so it is missing at the end just in the proposal row
    // without dados.cot.
    QCOMPARE(f.medium.has("dados.cot"), dadosPresent || converts);
    QVERIFY(!f.medium.has(kRegin));
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.progress.visible());
}

void TestReportCommands::failedLoadUnloads_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("listing") << "Listagem1";
    QTest::newRow("price check") << "Conferncia1";
    QTest::newRow("proposal") << "Propostafinal1";
}

void TestReportCommands::failedLoadUnloads()
{
    QFETCH(QString, command);

    ReportFixture f;
    QVERIFY(f.openWith(kQuoted));
    // The description lines are read after the products: the product table is full when it fails.
    QVERIFY(QFile::remove(f.medium.path() + "/regdes.txt"));
    // The proposal expects no question here either: the load comes before it.
    f.prompter.expect(MessageKind::Error, IoError(IoError::FileNotFound).boxText());
    f.run(command);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(f.reports.jobs().isEmpty());
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.medium.has(kRegin));
}

void TestReportCommands::cancelInOutputOptions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("proposal");
    QTest::newRow("listing") << "Listagem1" << false;
    QTest::newRow("price check") << "Conferncia1" << false;
    QTest::newRow("proposal") << "Propostafinal1" << true;
}

void TestReportCommands::cancelInOutputOptions()
{
    QFETCH(QString, command);
    QFETCH(bool, proposal);

    ReportFixture f;
    QVERIFY(f.openWith(kQuoted));
    // The fake still records the job but draws nothing, as when the user leaves the output
    // options.
    f.reports.setCancel(true);
    // Taken after opening, so whatever the opening itself writes does not count as a change.
    const auto before = f.files();
    if (proposal)
        f.prompter.expect(MessageKind::Confirmation, kPrimeiraEmissao, MessageAnswer::Ok);

    f.run(command);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), 1);
    QVERIFY(f.reports.items().isEmpty());
    QVERIFY(f.tablesEmpty());
    // Not const, because the proposal case takes regin.txt out of the map; what remains must equal
    // the files from before.
    auto after = f.files();
    if (proposal) {
        // The proposal file was written before the output options: it stays, and the next run
        // knows a proposal was issued.
        QCOMPARE(after.take(kRegin), kQuotedRegin);
        // With regin.txt there the other question comes, and Cancel ends the run before the output
        // options, so the job count stays at 1.
        f.prompter.expect(MessageKind::Confirmation, kReemissao, MessageAnswer::Cancel);
        f.run(command);
        QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
        QCOMPARE(f.reports.jobs().size(), 1);
    }
    QCOMPARE(after, before);
}

void TestReportCommands::reissue_data()
{
    QTest::addColumn<int>("answer");
    // Empty means that the old file must be kept.
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("jobs");

    QTest::newRow("OK replaces the whole file") << int(MessageAnswer::Ok) << kQuotedRegin << 1;
    QTest::newRow("Cancel keeps it") << int(MessageAnswer::Cancel) << QByteArray() << 0;
}

void TestReportCommands::reissue()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, expected);
    QFETCH(int, jobs);

    ReportFixture f;
    // Five lines of 22 bytes make 110, against 22 for the new content. A write that replaced the
    // beginning without cutting the file would leave old lines behind.
    const QByteArray old = QByteArray("99,7.0000,\"VELHA\",12\r\n").repeated(5);
    f.medium.put(kRegin, old);
    QVERIFY(f.openWith(kQuoted));
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kReemissao, MessageAnswer(answer));
    f.run("Propostafinal1");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.bytes(kRegin), expected.isEmpty() ? old : expected);
    QCOMPARE(f.reports.jobs().size(), jobs);
    QVERIFY(f.tablesEmpty());
}

void TestReportCommands::writeFailureKeepsOldProposal()
{
    ReportFixture f;
    const QByteArray old = QByteArray("99,7.0000,\"VELHA\",12\r\n");
    f.medium.put(kRegin, old);
    QVERIFY(f.openWith(kQuoted));
    // Armed after the window has opened, so the fault cannot hit a write made while the files are
    // laid down.
    f.medium.faults().failNth(FaultyCalls::Call::Write, 1, ENOSPC);
    f.prompter.expect(MessageKind::Confirmation, kReemissao, MessageAnswer::Ok);
    // The error comes after the user agreed to reissue; even then the old proposal must survive
    // byte for byte.
    f.prompter.expect(MessageKind::Error, IoError::fromErrno(ENOSPC).boxText());
    f.run("Propostafinal1");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.bytes(kRegin), old);
    QVERIFY(f.reports.jobs().isEmpty());
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.progress.visible());
}

void TestReportCommands::endToEndOnSampleMedium()
{
    ReportFixture f;
    // Clears what the fixture laid down, so the sample medium does not mix with it.
    for (const QString& name : QDir(f.medium.path()).entryList(QDir::Files))
        QVERIFY(QFile::remove(f.medium.path() + '/' + name));
    f.medium.copyFrom(EXAMPLES_DIR "/medium");
    // The sample bid with a registered supplier, so no dialog opens.
    QString header = splitTextLines(f.medium.bytes("regcab.txt")).value(0);
    // SECRETARIA in the pattern ties the change to the empty field just before it; other empty
    // fields stay as they are.
    header.replace(QStringLiteral(",\"\",\"SECRETARIA"), QStringLiteral(",\"PAPELARIA MODELO\",\"SECRETARIA"));
    // The anchor $ picks the empty field at the end of the line.
    header.replace(QRegularExpression(QStringLiteral(",\"\"$")), QStringLiteral(",\"11222333000181\""));
    f.medium.putLines("regcab.txt", {header});
    QVERIFY(f.open());
    // Set by hand, since openWith would write its own products over the sample's.
    f.window().setReportSystem(&f.reports);
    // Shows that the replacement above took effect; if the header had another form, the texts
    // would stay unchanged without an error.
    QCOMPARE(f.c().fornecedor->text(), QStringLiteral("PAPELARIA MODELO"));

    // 1001: 400 at 23,9; 1002: 60 at 1,9999 (119,994 cut to 119,99); 1003 left out; 1021: 12,5 at
    // 3,335 (41,6875 cut to 41,68), no brand.
    QVERIFY(f.openProducts());
    f.type("23,9");
    // Three Returns lead from the price of one product to the price of the next, with the brand
    // typed after the first.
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
    // The view stands at 1003 by now and the codes run on without a gap: 1003 + 18 = 1021.
    for (int i = 0; i < 18; ++i)
        f.c().prox->click();
    QCOMPARE(f.c().cod->text(), QStringLiteral("1021"));
    f.type("3,335");
    // No Return after the last price: leaving the view has to take the entry and save it.
    f.c().volta->click();
    QVERIFY(!f.c().cidade->isHidden());

    f.prompter.expect(MessageKind::Confirmation, kPrimeiraEmissao, MessageAnswer::Ok);
    f.run("Propostafinal1");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));

    // Products without a price have no line, a missing brand is an empty pair of quotes, and the
    // quantity 12,5 is written with a point.
    QCOMPARE(f.medium.bytes(kRegin), QByteArray("1001,23.9000,\"CHAMEX\",400\r\n"
                                                "1002,1.9999,\"BIC\",60\r\n"
                                                "1021,3.3350,\"\",12.5\r\n"));
    // 9560 + 119,99 + 41,68; codes × prices: 23923,9 + 2003,8998 + 3405,035 = 29332,8348.
    QCOMPARE(f.reports.jobs().size(), 1);
    QCOMPARE(f.reports.jobs().at(0).destination, ReportDestination::Printer);
    // Proves that each line is cut before the sum: the uncut values add up to 9721,6815, which
    // would print as 9.721,68.
    const FakeReportSystem::Item total = f.reports.find(QStringLiteral("9.721,67"));
    QCOMPARE(total.size, 13);
    QCOMPARE(total.x, 14.0);
    // The code is the base plus the whole part of the sum of code times price; the quantities have
    // no part in it.
    const FakeReportSystem::Item code = f.reports.find(QString::number(base_validacao + 29332));
    QCOMPARE(code.size, 14);
    // Total and code have to come out on the same page.
    QCOMPARE(code.page, total.page);
    QVERIFY(f.tablesEmpty());
}

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
