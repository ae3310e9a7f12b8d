// The commands of the "Relatórios" menu without any window: the job each hands the report system,
// what the pages show, the proposal's questions and file, and the tables unloaded however they end.
#include "support/CommandFixture.h"
#include "support/ErrorBox.h"

#include "commands/ReportCommands.h"
#include "common/CommandError.h"
#include "reports/FinalProposalFile.h"

#include <QTest>

#include <cerrno>

using Call = FaultyCalls::Call;

namespace {

using Command = void (*)(const CommandContext&, const ReportRun&);

Command commandNamed(const QString& name)
{
    if (name == QLatin1String("listing"))
        return listProducts;
    if (name == QLatin1String("price check"))
        return checkPrices;
    return issueFinalProposal;
}

const QStringList kOneQuoted{CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                             CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")};
const QByteArray kOneQuotedRegin = "10,1.5000,\"ALFA\",250\r\n";

} // namespace

class TestReportCommands : public QObject
{
    Q_OBJECT

private slots:
    void reportJobs_data();
    void reportJobs();
    void nothingQuoted_data();
    void nothingQuoted();
    void proposalQuestion_data();
    void proposalQuestion();
    void proposalWriteFails();
    void failedLoadUnloads();
};

void TestReportCommands::reportJobs_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("printed");

    QTest::newRow("listing") << int(ReportDestination::Preview) << int(PageOrientation::Portrait) << "listagem.pdf"
                             << "Listagem de produtos"
                             << "L"
                             << "VALOR TOTAL";
    QTest::newRow("price check") << int(ReportDestination::Preview) << int(PageOrientation::Landscape)
                                 << "conferencia.pdf"
                                 << "Conferência de preços"
                                 << "C"
                                 << "VR total";
    QTest::newRow("proposal") << int(ReportDestination::Printer) << int(PageOrientation::Landscape) << "proposta.pdf"
                              << "Proposta final"
                              << "P"
                              << "Código de validação";
}

void TestReportCommands::reportJobs()
{
    QFETCH(int, destination);
    QFETCH(int, orientation);
    QFETCH(QString, pdf);
    QFETCH(QString, title);
    QFETCH(QString, tipo);
    QFETCH(QString, printed);
    CommandFixture f;
    f.setProducts(kOneQuoted);
    const bool proposal = tipo == QLatin1String("P");
    if (proposal)
        f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kConfirmaProposta, MessageAnswer::Ok);
    qint32 rowsDuringRun = -1;
    int headerReadsBeforePrint = -1;
    f.reports.setOnExecute([&] {
        rowsDuringRun = qint32(f.state.mat_prod.size());
        headerReadsBeforePrint = f.headerReads;
    });

    commandNamed(QTest::currentDataTag())(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), 1);
    const ReportJob& job = f.reports.jobs().at(0);
    QCOMPARE(int(job.destination), destination);
    QCOMPARE(int(job.orientation), orientation);
    QVERIFY(job.previewMaximized);
    QCOMPARE(job.pdfFileName, pdf);
    QCOMPARE(job.title, title);
    QCOMPARE(job.processo, QStringLiteral("00120/15"));
    QCOMPARE(job.fornecedorCnpjCpf.trimmed(), QStringLiteral("11222333000181"));
    QCOMPARE(f.state.tipo_relat, tipo);
    QCOMPARE(rowsDuringRun, 2);
    // The header texts are read when the pages are drawn, not when the command starts.
    QCOMPARE(headerReadsBeforePrint, 0);
    QCOMPARE(f.headerReads, 1);
    const QStringList texts = f.reports.texts();
    QVERIFY2(texts.contains(printed), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("CIDADE DE TESTE")));
    QVERIFY(f.tablesEmpty());
    QCOMPARE(f.medium.has(kReginFile), proposal);
    if (proposal)
        QCOMPARE(f.medium.bytes(kReginFile), kOneQuotedRegin);
}

void TestReportCommands::nothingQuoted_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("price check") << "price check";
    QTest::newRow("proposal") << "proposal";
}

void TestReportCommands::nothingQuoted()
{
    QFETCH(QString, command);
    CommandFixture f;
    // A brand without a price is no quote.
    f.setProducts({CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA")});
    f.prompter.expect(MessageKind::Information, MessageButtons::Ok, kNadaCotado, MessageAnswer::Ok);

    commandNamed(command)(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(f.reports.jobs().isEmpty());
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.medium.has(kReginFile));
}

void TestReportCommands::proposalQuestion_data()
{
    QTest::addColumn<bool>("issuedBefore");
    QTest::addColumn<int>("answer");

    QTest::newRow("first, confirmed") << false << int(MessageAnswer::Ok);
    QTest::newRow("first, cancelled") << false << int(MessageAnswer::Cancel);
    QTest::newRow("again, confirmed") << true << int(MessageAnswer::Ok);
    QTest::newRow("again, cancelled") << true << int(MessageAnswer::Cancel);
}

void TestReportCommands::proposalQuestion()
{
    QFETCH(bool, issuedBefore);
    QFETCH(int, answer);
    CommandFixture f;
    f.setProducts(kOneQuoted);
    const QByteArray oldRegin = "OLD\r\n";
    if (issuedBefore)
        f.medium.put(kReginFile, oldRegin);
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                      issuedBefore ? kConfirmaReemissao : kConfirmaProposta, MessageAnswer(answer));
    const bool confirmed = answer == int(MessageAnswer::Ok);

    issueFinalProposal(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), confirmed ? 1 : 0);
    QCOMPARE(f.medium.has(kReginFile), confirmed || issuedBefore);
    if (confirmed)
        QCOMPARE(f.medium.bytes(kReginFile), kOneQuotedRegin);
    else if (issuedBefore)
        QCOMPARE(f.medium.bytes(kReginFile), oldRegin);
    QVERIFY(f.tablesEmpty());
}

void TestReportCommands::proposalWriteFails()
{
    CommandFixture f;
    f.setProducts(kOneQuoted);
    const QByteArray oldRegin = "OLD\r\n";
    f.medium.put(kReginFile, oldRegin);
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kConfirmaReemissao, MessageAnswer::Ok);
    f.medium.faults().failNth(Call::Write, 1, ENOSPC);

    const QString box = errorBoxOf([&] { issueFinalProposal(f.context(), f.run()); });

    QCOMPARE(box, IoError::fromErrno(ENOSPC).boxText());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY2(f.reports.jobs().isEmpty(), "no proposal printed that the medium does not hold");
    QCOMPARE(f.medium.bytes(kReginFile), oldRegin);
    QVERIFY(f.tablesEmpty());
}

void TestReportCommands::failedLoadUnloads()
{
    // The description file fails after the products are in: whatever was loaded goes.
    for (const QString& command : {QStringLiteral("listing"), QStringLiteral("price check")}) {
        CommandFixture f;
        f.setProducts(kOneQuoted);
        f.medium.faults().failNth(Call::OpenRead, 1, EIO, QStringLiteral("regdes.txt"));

        const QString box = errorBoxOf([&] { commandNamed(command)(f.context(), f.run()); });

        QVERIFY2(!box.isEmpty(), qPrintable(command));
        QVERIFY(f.reports.jobs().isEmpty());
        QVERIFY2(f.tablesEmpty(), qPrintable(command));
    }
}

QTEST_GUILESS_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
