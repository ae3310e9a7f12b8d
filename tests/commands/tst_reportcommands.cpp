// The commands of the "Relatórios" menu without any window: the job each hands the report system,
// what the pages show, the proposal's questions and file, and the tables unloaded however they end.
#include "support/CommandFixture.h"
#include "support/ErrorBox.h"

#include "commands/ReportCommands.h"
#include "common/CommandError.h"
#include "products/ProductPhases.h"
#include "reports/FinalProposalFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

#include <cerrno>

using Call = FaultyCalls::Call;

namespace {

using Command = void (*)(const CommandContext&, const ReportRun&);

// Turns the name in a data row into the command to run. Any name other than the first two gives
// issueFinalProposal, so a new row must spell its command exactly as here.
Command commandNamed(const QString& name)
{
    if (name == QLatin1String("listing"))
        return listProducts;
    if (name == QLatin1String("price check"))
        return checkPrices;
    return issueFinalProposal;
}

// One product with price and brand and one with neither: enough to count as quoted, while still
// showing what happens to a product left without a price.
const QStringList kOneQuoted{CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                             CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")};
// The proposal line for that list: code, price with four decimals, brand in quotes, and the
// quantity 250.000 written as 250. Product 20 has no price and so no line.
const QByteArray kOneQuotedRegin = "10,1.5000,\"ALFA\",250\r\n";

// Takes a picture of the medium as file name and content. Comparing two of them reveals a file
// added, removed or changed, without the test having to name the files it watches.
QMap<QString, QByteArray> mediumFiles(const CommandFixture& f)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(f.medium.path()).entryList(QDir::Files))
        files.insert(name, f.medium.bytes(name));
    return files;
}

} // namespace

// The three commands share one course: load the tables, perhaps ask, hand a job to the report
// system, and unload. The tests drive them by name through commandNamed, and f.reports records the
// jobs and the texts drawn instead of printing. The proposal adds steps whose order matters, as
// its file is written after the question is confirmed and before the job is handed over. Whatever
// stops a command on the way, the tables must be empty at the end.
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
    void conversion_data();
    void conversion();
    void cancelInOutputOptions_data();
    void cancelInOutputOptions();
};

// The row names double as command names, since the test passes its current tag to commandNamed.
// The column printed holds a text to be looked for on that report's pages.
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
    // Only the proposal asks before it runs and only it writes a file; both expectations hang on
    // this flag.
    const bool proposal = tipo == QLatin1String("P");
    if (proposal)
        f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kConfirmaProposta, MessageAnswer::Ok);
    // Both start at -1, a value no run can produce, so the checks also fail if the hook is never
    // called.
    qint32 rowsDuringRun = -1;
    int headerReadsBeforePrint = -1;
    // The hook runs inside the report system, the one moment when the tables can be seen loaded;
    // once the command returns they are empty again.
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
    // The tables hold both products for each report, the proposal included, although its file
    // lists only the quoted one.
    QCOMPARE(rowsDuringRun, 2);
    // The header texts are read when the pages are drawn, not when the command starts.
    QCOMPARE(headerReadsBeforePrint, 0);
    // One read serves the whole report. A second would mean the header texts are fetched again for
    // each page or section.
    QCOMPARE(f.headerReads, 1);
    const QStringList texts = f.reports.texts();
    QVERIFY2(texts.contains(printed), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("CIDADE DE TESTE")));
    QVERIFY(texts.contains(QStringLiteral("CANETA AZUL")));
    QVERIFY(f.tablesEmpty());
    // Drawing leaves the current product at 2, one past the last row of a list of two, so code
    // that runs after a report cannot take it as a valid row.
    QCOMPARE(f.state.prod_atual, 2);
    QVERIFY(!f.progress.visible());
    QCOMPARE(f.medium.has(kReginFile), proposal);
    if (proposal)
        QCOMPARE(f.medium.bytes(kReginFile), kOneQuotedRegin);
}

void TestReportCommands::nothingQuoted_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("refused");
    QTest::newRow("price check") << "price check" << true;
    QTest::newRow("proposal") << "proposal" << true;
    // The listing never refuses.
    QTest::newRow("listing") << "listing" << false;
}

// With no price anywhere, the price check and the proposal refuse with a box and create no job.
// For the proposal this comes in place of the question whether to issue it.
void TestReportCommands::nothingQuoted()
{
    QFETCH(QString, command);
    QFETCH(bool, refused);
    CommandFixture f;
    // A brand without a price is no quote.
    f.setProducts({CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA")});
    // Compared again at the end: neither a refusal nor the listing may leave anything on the
    // medium, a proposal file least of all.
    const auto before = mediumFiles(f);
    if (refused)
        f.prompter.expect(MessageKind::Information, MessageButtons::Ok, kNadaCotado, MessageAnswer::Ok);

    commandNamed(command)(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), refused ? 0 : 1);
    QVERIFY(f.tablesEmpty());
    QCOMPARE(mediumFiles(f), before);
}

// The four rows cross an existing proposal file with both answers, as the file decides the
// question and the answer decides what becomes of the file.
void TestReportCommands::proposalQuestion_data()
{
    QTest::addColumn<bool>("issuedBefore");
    QTest::addColumn<int>("answer");

    QTest::newRow("first, confirmed") << false << int(MessageAnswer::Ok);
    QTest::newRow("first, cancelled") << false << int(MessageAnswer::Cancel);
    QTest::newRow("again, confirmed") << true << int(MessageAnswer::Ok);
    QTest::newRow("again, cancelled") << true << int(MessageAnswer::Cancel);
}

// The command learns that a proposal was issued before from the presence of kReginFile, and then
// asks kConfirmaReemissao instead of kConfirmaProposta.
void TestReportCommands::proposalQuestion()
{
    QFETCH(bool, issuedBefore);
    QFETCH(int, answer);
    CommandFixture f;
    f.setProducts(kOneQuoted);
    // Longer than the new proposal: a file written over in place would keep its tail.
    const QByteArray oldRegin = QByteArray("99,7.0000,\"VELHA\",12\r\n").repeated(5);
    if (issuedBefore)
        f.medium.put(kReginFile, oldRegin);
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                      issuedBefore ? kConfirmaReemissao : kConfirmaProposta, MessageAnswer(answer));
    const bool confirmed = answer == int(MessageAnswer::Ok);

    issueFinalProposal(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), confirmed ? 1 : 0);
    // A first proposal that is cancelled must leave no file, not even an empty one, or the next
    // run would ask about issuing it again.
    QCOMPARE(f.medium.has(kReginFile), confirmed || issuedBefore);
    if (confirmed)
        QCOMPARE(f.medium.bytes(kReginFile), kOneQuotedRegin);
    else if (issuedBefore)
        QCOMPARE(f.medium.bytes(kReginFile), oldRegin);
    QVERIFY(f.tablesEmpty());
}

// The write fails after the user has confirmed replacing an earlier proposal. That earlier file
// must survive whole, so the new content cannot be written straight over it.
void TestReportCommands::proposalWriteFails()
{
    CommandFixture f;
    f.setProducts(kOneQuoted);
    const QByteArray oldRegin = "OLD\r\n";
    f.medium.put(kReginFile, oldRegin);
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kConfirmaReemissao, MessageAnswer::Ok);
    // No file is named, so the first write of the run fails, whichever file it goes to.
    f.medium.faults().failNth(Call::Write, 1, ENOSPC);

    const QString box = errorBoxOf([&] { issueFinalProposal(f.context(), f.run()); });

    QCOMPARE(box, IoError::fromErrno(ENOSPC).boxText());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY2(f.reports.jobs().isEmpty(), "no proposal printed that the medium does not hold");
    QCOMPARE(f.medium.bytes(kReginFile), oldRegin);
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.progress.visible());
}

// No box is queued, not even the proposal's question, because the load comes before it and fails
// first. The error reaches the caller in all three commands, and the tables are unloaded on that
// path too.
void TestReportCommands::failedLoadUnloads()
{
    // The description file fails after the products are in: whatever was loaded goes.
    for (const QString& command :
         {QStringLiteral("listing"), QStringLiteral("price check"), QStringLiteral("proposal")}) {
        // A new fixture for each command, as the fault is planted for the first opening only and
        // would be used up by the command before.
        CommandFixture f;
        f.setProducts(kOneQuoted);
        f.medium.faults().failNth(Call::OpenRead, 1, EIO, QStringLiteral("regdes.txt"));

        const QString box = errorBoxOf([&] { commandNamed(command)(f.context(), f.run()); });

        QCOMPARE(box, IoError::fromErrno(EIO).boxText());
        QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
        QVERIFY(f.reports.jobs().isEmpty());
        QVERIFY2(f.tablesEmpty(), qPrintable(command));
        QVERIFY(!f.medium.has(kReginFile));
    }
}

// The listing and the price check convert when the flag is 0 or when dados.cot is absent. An empty
// message means no box at all, and jobs is 0 wherever the command stops before the report.
void TestReportCommands::conversion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("produtosOk");
    QTest::addColumn<bool>("dadosPresent");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("jobs");

    const QString none;
    // Built from the error class itself, so the test follows its wording.
    const QString notFound = IoError(IoError::FileNotFound).boxText();
    QTest::newRow("listing, flag 0") << "listing" << 0 << true << true << none << 1;
    QTest::newRow("listing, no dados.cot") << "listing" << 1 << false << true << none << 1;
    QTest::newRow("listing, nothing to do") << "listing" << 1 << true << false << none << 1;
    QTest::newRow("price check, flag 0") << "price check" << 0 << true << true << kNadaCotado << 0;
    QTest::newRow("price check, no dados.cot") << "price check" << 1 << false << true << kNadaCotado << 0;
    QTest::newRow("proposal, flag 0") << "proposal" << 0 << true << true << kNadaCotado << 0;
    // The proposal tests the flag alone, so its load fails.
    QTest::newRow("proposal, no dados.cot") << "proposal" << 1 << false << false << notFound << 0;
}

// The working file put here knows only product 10, while the buyer's list also has CADERNO. Its
// presence on the pages thus tells a list that was converted from one merely loaded.
void TestReportCommands::conversion()
{
    QFETCH(QString, command);
    QFETCH(int, produtosOk);
    QFETCH(bool, dadosPresent);
    QFETCH(bool, converts);
    QFETCH(QString, message);
    QFETCH(int, jobs);

    // Without a price or brand in it, so the conversion replaces the working file whatever the flag.
    CommandFixture f;
    f.setProducts({CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "9.000")});
    f.state.cabecalho.produtos_ok = produtosOk;
    if (!dadosPresent)
        QVERIFY(QFile::remove(f.medium.path() + "/dados.cot"));
    if (message == kNadaCotado)
        f.prompter.expect(MessageKind::Information, message);

    const QString box = errorBoxOf([&] { commandNamed(command)(f.context(), f.run()); });

    // The two messages travel by different ways. kNadaCotado is shown through the prompter and
    // leaves box empty, whereas the load error leaves the command and is caught by errorBoxOf.
    QCOMPARE(box, message == kNadaCotado ? QString() : message);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.progress.captions().contains(kCaptionConvertendo), converts);
    QCOMPARE(f.reports.jobs().size(), jobs);
    // The listing shows what was loaded: CADERNO stands only in the buyer's list.
    if (jobs > 0)
        QCOMPARE(f.reports.texts().contains(QStringLiteral("CADERNO")), converts);
    // The file is there if it was never removed or if the conversion made it anew. For "proposal,
    // no dados.cot" both are false, so the failed load must not create one.
    QCOMPARE(f.medium.has(QStringLiteral("dados.cot")), dadosPresent || converts);
    QVERIFY(!f.medium.has(kReginFile));
    QVERIFY(f.tablesEmpty());
}

void TestReportCommands::cancelInOutputOptions_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("listing") << "listing";
    QTest::newRow("price check") << "price check";
    QTest::newRow("proposal") << "proposal";
}

// Cancelling in the output options comes late: the job has already been handed over and is
// counted, but nothing is drawn. For the user no report exists, yet the command has to unload as
// after a full run.
void TestReportCommands::cancelInOutputOptions()
{
    QFETCH(QString, command);
    const bool proposal = command == QLatin1String("proposal");

    CommandFixture f;
    f.setProducts(kOneQuoted);
    f.reports.setCancel(true);
    const auto before = mediumFiles(f);
    if (proposal)
        f.prompter.expect(MessageKind::Confirmation, kConfirmaProposta, MessageAnswer::Ok);

    commandNamed(command)(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), 1);
    QVERIFY(f.reports.items().isEmpty());
    QVERIFY(f.tablesEmpty());
    // Not const, because take below removes the proposal file from the picture; what remains must
    // then equal the state before the command.
    auto after = mediumFiles(f);
    if (proposal) {
        // The proposal file was written before the output options: it stays, and the next run
        // knows a proposal was issued.
        QCOMPARE(after.take(kReginFile), kOneQuotedRegin);
        // The second run gets as far as its question and is cancelled there, so the number of jobs
        // stays at 1 and the medium is not touched again.
        f.prompter.expect(MessageKind::Confirmation, kConfirmaReemissao, MessageAnswer::Cancel);
        issueFinalProposal(f.context(), f.run());
        QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
        QCOMPARE(f.reports.jobs().size(), 1);
    }
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
