// The export and import commands end to end on a medium: the sheet written in each format, read
// back, and the working file replaced only when the user agrees, whatever file step fails.
#include "commands/CommandContext.h"
#include "commands/ImportPlan.h"
#include "commands/SheetCommands.h"
#include "commands/SheetExport.h"
#include "common/CommandError.h"
#include "common/Conversions.h"
#include "header/HeaderLine.h"
#include "header/HeaderRecord.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "support/ErrorBox.h"
#include "support/FaultyCalls.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

using Call = FaultyCalls::Call;

// Plays the user at the export, import and summary windows. Answers are set before a command runs,
// and what the command handed over is kept for the test to check afterwards. An import that stops
// before its summary leaves reviewed empty.
class AnsweredWindows : public SheetCommandWindows
{
public:
    // Left empty, it is the answer of a user who cancels the file window;
    // exportCancelledWritesNothing relies on this.
    QString exportPath;
    QString importPath;
    // False is Cancel in the summary: the plan is still recorded, and the import must then write
    // nothing.
    bool importAnswer = true;
    QStringList suggested;
    // Plans are appended and not overwritten, so the size also tells how many times the summary
    // was opened.
    QList<ImportPlan> reviewed;

    QString askExportFile(const QString& suggestedName) override
    {
        suggested.append(suggestedName);
        return exportPath;
    }
    QString askImportFile() override { return importPath; }
    bool reviewImport(const ImportPlan& plan) override
    {
        reviewed.append(plan);
        return importAnswer;
    }
};

// A bid whose dados.cot holds every awkward value the sheet must carry back unchanged.
const QStringList kAwkwardDados = {
    QStringLiteral("1,1,CANETA AZUL,UNIDADE,3.000,MARCA \"BOA\",0.3333"),
    QStringLiteral("2,1,PAPEL A4,RESMA,1.500,ÁGUA & CIA ÇÃO,99999999999.9999"),
    QStringLiteral("3,1,LAPIS,CAIXA,10.000,,12.5000"),
    QStringLiteral("4,1,BORRACHA,UNIDADE,7.000,,0.0000"),
    QStringLiteral("5,1,REGUA,UNIDADE,2.000, XPTO ,1.0001"),
    QStringLiteral("6,1,COLA,TUBO,1.000,GUARDADA,0.0000"),
    QStringLiteral("7,1,CLIPS,CAIXA,12345.678,o'neil,0.0001"),
};
// The process written here as 045/2026 comes out as 045/20/26 in the exported header, and as
// 045-20-26 in the suggested file name.
const QString kAwkwardRegcab =
    QStringLiteral("\"PREFEITURA DE SÃO JOÃO\",7,\"PAPELARIA\",\"X\",\"045/2026\",\"PREGÃO\",\"52998224725\"");

// One bid with everything a command needs: medium, state, prompter, progress and windows, plus an
// output directory apart from the medium. Call sample(), awkward() or products() first, then
// exportTo() or importFrom(). Each test makes its own, so no prices, answers or files pass from
// one test to another.
struct Bid
{
    TempMedium medium;
    QuotationState state;
    ScriptedPrompter prompter;
    RecordingProgress progress;
    AnsweredWindows windows;
    QTemporaryDir out;

    // The sample medium, not converted yet: the first command converts it.
    void sample()
    {
        medium.copyFrom(QStringLiteral(EXAMPLES_DIR "/medium"));
        state.cabecalho = headerRecordFromLine(medium.medium().readFirstLine(kRegcabFile), dad_cab());
        // Marks the products as not converted, whatever the header line gave, so that the first
        // command has to run the conversion and set this back to 1.
        state.cabecalho.produtos_ok = 0;
    }
    void awkward()
    {
        medium.putLines(kRegcabFile, {kAwkwardRegcab});
        // Product 1 has two description lines with product 2's between them. The export must
        // gather them by code and join them with a line break, not rely on their being neighbours.
        medium.putLines(kRegdesFile, {QStringLiteral("1,\"TINTA AZUL, PONTA FINA\""), QStringLiteral("2,\"75 G\""),
                                      QStringLiteral("1,\"CORPO TRANSPARENTE\"")});
        medium.putLines(kDadosFile, kAwkwardDados);
        state.cabecalho = headerRecordFromLine(kAwkwardRegcab, dad_cab());
        // With 1 the command takes dados.cot as laid down above and does not convert again, which
        // is what lets a test choose the product lines itself.
        state.cabecalho.produtos_ok = 1;
    }
    // dados.cot laid down with these lines, as converted.
    void products(const QStringList& dados)
    {
        // Lays down the header and descriptions too; only dados.cot is then replaced. The medium
        // thus starts with three files, the number importFileFailures counts from.
        awkward();
        medium.putLines(kDadosFile, dados);
    }
    QString outPath(const QString& name) const { return QDir(out.path()).filePath(name); }

    // The calls given here are those that write the exported sheet. Faults of an import are set on
    // the medium instead, through medium.faults().
    void exportTo(const QString& path, FileSystemCalls& calls = FileSystemCalls::system())
    {
        windows.exportPath = path;
        exportSheet({state, medium.medium(), prompter, progress}, windows, calls);
    }
    void importFrom(const QString& path)
    {
        windows.importPath = path;
        importSheet({state, medium.medium(), prompter, progress}, windows);
    }
};

// Returns void because QVERIFY and QCOMPARE leave the function with a plain return when they fail.
// That return ends only this helper: the failure is recorded, and the calling test goes on unless
// it checks for itself.
void putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that can't be opened gives an empty array, the same as an empty file. Comparing with
// known content therefore fails in both cases, while a test for absence needs QFile::exists.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A filled sheet as a supplier's own csv would hold it.
QByteArray csv(const QStringList& lines)
{
    // The join puts CR LF only between lines, so one more is added to end the last line as well.
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// One product for each kind of change that kFilledCsv brings: the first has a price to alter, the
// second has none yet, and the third has one to lose.
const QStringList kThreeProducts = {QStringLiteral("1,1,CANETA,UNIDADE,10.000,BIC,1.5000"),
                                    QStringLiteral("2,1,PAPEL,RESMA,2.000,,0.0000"),
                                    QStringLiteral("3,1,LAPIS,CAIXA,4.000,FABER,2.0000")};
const QByteArray kFilledCsv = csv({QStringLiteral("CÓD.;NOME;VALOR UNIT.;MARCA"), QStringLiteral("1;CANETA;1,75;bic"),
                                   QStringLiteral("2;PAPEL;R$ 20,00;CHAMEX"), QStringLiteral("3;LAPIS;0;")});
// What dados.cot must hold after kFilledCsv: prices with a point and four decimals, the brand bic
// in capitals, and the brand of product 3 emptied along with its price. Names, units and
// quantities stay as they were.
const QStringList kFilledDados = {QStringLiteral("1,1,CANETA,UNIDADE,10.000,BIC,1.7500"),
                                  QStringLiteral("2,1,PAPEL,RESMA,2.000,CHAMEX,20.0000"),
                                  QStringLiteral("3,1,LAPIS,CAIXA,4.000,,0.0000")};

// Writes the lines through a scratch medium and reads them back, so the expected bytes get the
// same encoding and line ends as the files the tests lay down with putLines.
QByteArray dadosBytes(const QStringList& lines)
{
    TempMedium scratch;
    scratch.putLines(kDadosFile, lines);
    return scratch.bytes(kDadosFile);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data isn't a test: it
// fills the table whose rows the slot of the same name is then run with, once per row.
class TestSheetCommands : public QObject
{
    Q_OBJECT

private slots:
    void roundTripChangesNothing_data();
    void roundTripChangesNothing();
    void exportedRows();
    void defaultFileName_data();
    void defaultFileName();
    void exportTarget_data();
    void exportTarget();
    void exportReplacesOnlyWhenConfirmed();
    void exportFailureKeepsOlderFile();
    void exportCancelledWritesNothing();
    void importWritesBackupThenWorkingFile();
    void importCancelledInSummary();
    void importWithNothingToChange();
    void unreadableSheets_data();
    void unreadableSheets();
    void otherBidAsksFirst_data();
    void otherBidAsksFirst();
    void importFileFailures_data();
    void importFileFailures();
};

void TestSheetCommands::roundTripChangesNothing_data()
{
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("extension");
    // Three formats by two bids gives six rows; the format is in the row's name so that a failure
    // tells which one lost a value.
    for (const char* extension : {"xlsx", "ods", "csv"}) {
        QTest::addRow("sample medium, %s", extension) << true << QString::fromLatin1(extension);
        QTest::addRow("awkward values, %s", extension) << false << QString::fromLatin1(extension);
    }
}

// Exports a bid, imports the very file just written and expects no difference at all: no row in
// error, no change in the plan, the same bytes in dados.cot. This holds only if each format
// carries every price, quantity and brand back exactly.
void TestSheetCommands::roundTripChangesNothing()
{
    QFETCH(bool, sample);
    QFETCH(QString, extension);
    Bid bid;
    sample ? bid.sample() : bid.awkward();
    const QString path = bid.outPath(QStringLiteral("cotacao.") + extension);
    // The only box expected in the whole test. The import that follows finds nothing to change and
    // must end without a message, or done() fails.
    bid.prompter.expect(MessageKind::Information, kSheetWritten.arg(QDir::toNativeSeparators(path)));
    bid.exportTo(path);
    QVERIFY(QFile::exists(path));
    QVERIFY(bid.state.mat_prod.isEmpty()); // unloaded at the end
    // Taken after the export, not before: with the sample medium it is the export that converts
    // the products, and only then is dados.cot the file the import will work on.
    const QByteArray before = bid.medium.bytes(kDadosFile);
    QVERIFY(!before.isEmpty());

    bid.importFrom(path);
    QCOMPARE(bid.windows.reviewed.size(), 1);
    const ImportPlan& plan = bid.windows.reviewed.front();
    // The errors are compared as text, sheet row and reason together, so that a failure prints
    // what was refused and not just a count.
    QStringList errors;
    for (const ImportError& e : plan.errors)
        errors << QString::number(e.sheetRow) + QLatin1Char(' ') + e.reason;
    QCOMPARE(errors, QStringList());
    // No errors isn't enough: a row could be read without complaint and still carry a price or
    // brand slightly off, which would count as a change.
    QVERIFY(!plan.hasChanges());
    QCOMPARE(plan.summaryLine(), QStringLiteral("0 preços novos, 0 alterados, 0 retirados, %1 sem alteração, 0 "
                                                "linhas com erro")
                                     .arg(bid.state.qt_prod));
    // An import without changes leaves the working file alone and makes no backup, even though the
    // summary was answered with OK.
    QCOMPARE(bid.medium.bytes(kDadosFile), before);
    QVERIFY(!bid.medium.has(kDadosBackupFile));
    QVERIFY(bid.state.mat_prod.isEmpty());
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));
}

// Checks the rows before any file format comes in: the products are loaded into the state and
// exportSheetFor builds the sheet from them. A wrong value here comes from the building of rows,
// not from a writer or reader.
void TestSheetCommands::exportedRows()
{
    Bid bid;
    bid.awkward();
    // exportSheetFor reads the products from the state, so they must be loaded first; in the other
    // tests the commands do this themselves.
    carrega_matriz(bid.state, bid.medium.medium(), bid.progress, QStringLiteral("P"));
    const ExportSheet sheet = exportSheetFor(bid.state);
    // The header keeps the process as the buyer's mask shows it.
    QCOMPARE(sheet.processo, QStringLiteral("045/20/26"));
    QCOMPARE(sheet.comprador, QStringLiteral("PREFEITURA DE SÃO JOÃO"));
    // A row for every product, those without a price included: the products at zero must be in the
    // sheet too.
    QCOMPARE(sheet.rows.size(), kAwkwardDados.size());
    const ExportRow& first = sheet.rows.at(0);
    QCOMPARE(first.codigo, 1);
    QCOMPARE(first.nome, QStringLiteral("CANETA AZUL"));
    QCOMPARE(first.unidade, QStringLiteral("UNIDADE"));
    QCOMPARE(first.quant, 3.0);
    QCOMPARE(first.valor, 0.3333);
    QCOMPARE(first.marca, QStringLiteral("MARCA \"BOA\""));
    QCOMPARE(first.total, 0.99); // 0,9999 cut, not rounded
    QCOMPARE(first.descricao, QStringLiteral("TINTA AZUL, PONTA FINA\nCORPO TRANSPARENTE"));
    QCOMPARE(sheet.rows.at(1).total, 149999999999.99); // 1.5 × 99999999999.9999 cut to two decimals
    QCOMPARE(sheet.rows.at(1).descricao, QStringLiteral("75 G"));
    // A product with no line in the descriptions file gets an empty text, and its row is still
    // exported.
    QCOMPARE(sheet.rows.at(2).descricao, QString());
    QCOMPARE(sheet.rows.at(3).valor, 0.0);
    QCOMPARE(sheet.rows.at(4).marca, QStringLiteral("XPTO")); // the blanks at the ends go
    QCOMPARE(sheet.rows.at(6).quant, 12345.678);
    QCOMPARE(sheet.rows.at(6).total, 1.23); // 1,2345678 cut
}

// The cases for turning a process number into a file name: each character that a file name can't
// hold becomes one hyphen, and blanks at the ends are dropped before that, so they leave no
// hyphens behind.
void TestSheetCommands::defaultFileName_data()
{
    QTest::addColumn<QString>("processo");
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "045/2026"
                           << "cotacao-045-2026.xlsx";
    QTest::newRow("digits") << "0452026"
                            << "cotacao-0452026.xlsx";
    QTest::newRow("every refused character") << "a\\b:c*d?e\"f<g>h|i"
                                             << "cotacao-a-b-c-d-e-f-g-h-i.xlsx";
    QTest::newRow("blanks at the ends") << "  12/3 "
                                        << "cotacao-12-3.xlsx";
    // Without a process the hyphen goes too: cotacao.xlsx, not cotacao-.xlsx.
    QTest::newRow("none") << ""
                          << "cotacao.xlsx";
}

void TestSheetCommands::defaultFileName()
{
    QFETCH(QString, processo);
    QFETCH(QString, name);
    QCOMPARE(defaultExportFileName(processo), name);
}

// The extension of the chosen name decides the format, in capitals or not, and a known one leaves
// the path exactly as typed.
void TestSheetCommands::exportTarget_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");
    // Kept as an int, since a column of the enum's own type would have to be known to Qt's
    // meta-type system; the test converts back in its comparison.
    QTest::addColumn<int>("format");
    QTest::newRow("xlsx") << "/tmp/a.xlsx"
                          << "/tmp/a.xlsx" << int(SheetFormat::Xlsx);
    QTest::newRow("ods in capitals") << "/tmp/a.ODS"
                                     << "/tmp/a.ODS" << int(SheetFormat::Ods);
    QTest::newRow("csv") << "/tmp/a.csv"
                         << "/tmp/a.csv" << int(SheetFormat::Csv);
    QTest::newRow("none") << "/tmp/a"
                          << "/tmp/a.xlsx" << int(SheetFormat::Xlsx);
    // An extension that isn't one of the three is taken as part of the name: .xlsx is added after
    // it, not put in its place.
    QTest::newRow("another") << "/tmp/a.txt"
                             << "/tmp/a.txt.xlsx" << int(SheetFormat::Xlsx);
}

void TestSheetCommands::exportTarget()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QFETCH(int, format);
    const ExportTarget target = exportTargetFor(chosen);
    QCOMPARE(target.path, path);
    QCOMPARE(int(target.format), format);
}

// Exports three times: over an existing file with Cancel, over the same file with OK, and to a
// name not yet taken, where no question may come up.
void TestSheetCommands::exportReplacesOnlyWhenConfirmed()
{
    Bid bid;
    bid.awkward();
    const QString path = bid.outPath(QStringLiteral("velha.csv"));
    putFile(path, "antiga");
    const QString question = kSheetReplace.arg(QDir::toNativeSeparators(path));
    bid.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, question, MessageAnswer::Cancel);
    bid.exportTo(path);
    QCOMPARE(fileBytes(path), QByteArray("antiga"));
    // Checked between the two exports because every export adds its suggestion to the list; after
    // the second there would be two.
    QCOMPARE(bid.windows.suggested, QStringList{QStringLiteral("cotacao-045-20-26.xlsx")});

    bid.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, question, MessageAnswer::Ok);
    bid.prompter.expect(MessageKind::Information, kSheetWritten.arg(QDir::toNativeSeparators(path)));
    bid.exportTo(path);
    // The old content, antiga, has neither the UTF-8 mark nor a semicolon, so finding either one
    // shows that the file was replaced.
    QVERIFY(fileBytes(path).startsWith("\xEF\xBB\xBF") || fileBytes(path).contains(";"));
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));

    // A name typed without an extension is an xlsx; the question names the file really written.
    const QString bare = bid.outPath(QStringLiteral("nova"));
    // No confirmation is expected here: nova.xlsx doesn't exist yet, so the export goes straight
    // to writing.
    bid.prompter.expect(MessageKind::Information,
                        kSheetWritten.arg(QDir::toNativeSeparators(bare + QStringLiteral(".xlsx"))));
    bid.exportTo(bare);
    // An xlsx is a zip archive, and zip files begin with the letters PK.
    QVERIFY(fileBytes(bare + QStringLiteral(".xlsx")).startsWith("PK"));
    QVERIFY(!QFile::exists(bare));
}

// Breaks each step of writing the sheet in turn: creating the file, writing it, syncing it and
// renaming it. Whichever one fails, the user's older file must keep its content, though replacing
// it was already agreed to.
void TestSheetCommands::exportFailureKeepsOlderFile()
{
    for (const Call call : {Call::Create, Call::Write, Call::Fsync, Call::Rename}) {
        // A new bid for each step, with its own output directory, so that the leftovers of one
        // failure can't be taken for those of the next.
        Bid bid;
        bid.awkward();
        const QString path = bid.outPath(QStringLiteral("cotacao.xlsx"));
        putFile(path, "antiga");
        bid.prompter.expect(MessageKind::Confirmation, kSheetReplace.arg(QDir::toNativeSeparators(path)),
                            MessageAnswer::Ok);
        FaultyCalls calls;
        // ENOSPC is the system's error for a full disk, hence the words disco cheio in the
        // expected message.
        calls.failNth(call, 1, ENOSPC);
        const QString box = errorBoxOf([&] { bid.exportTo(path, calls); });
        QCOMPARE(box, QStringLiteral("Não foi possível gravar %1: disco cheio.").arg(QDir::toNativeSeparators(path)));
        // Shows that the planned fault was really met; without this, an export that never made the
        // call could pass for one that handled its failure.
        QVERIFY(calls.failedAt().has_value());
        QCOMPARE(fileBytes(path), QByteArray("antiga"));
        // The old file is the only one listed: no half-written sheet stays beside it under another
        // name.
        QCOMPARE(QDir(bid.out.path()).entryList(QDir::Files), QStringList{QStringLiteral("cotacao.xlsx")});
        // The products are unloaded on the way out of a failed export as well, not just after a
        // good one.
        QVERIFY(bid.state.mat_prod.isEmpty());
    }
}

// An empty path from the file window ends the export with no file and no message. The name was
// already suggested by then, and the products already converted.
void TestSheetCommands::exportCancelledWritesNothing()
{
    Bid bid;
    bid.sample();
    bid.exportTo(QString());
    QCOMPARE(bid.windows.suggested, QStringList{QStringLiteral("cotacao-04520-26.xlsx")});
    QVERIFY(QDir(bid.out.path()).isEmpty());
    // The conversion still ran, as for the other product commands.
    QVERIFY(bid.medium.has(kDadosFile));
    QCOMPARE(bid.state.cabecalho.produtos_ok, 1);
    QVERIFY(bid.state.mat_prod.isEmpty());
}

// The whole import with an agreed summary: dados.bak receives the old bytes and dados.cot the new
// ones, compared byte by byte with what was there before and with kFilledDados.
void TestSheetCommands::importWritesBackupThenWorkingFile()
{
    Bid bid;
    bid.products(kThreeProducts);
    const QByteArray before = bid.medium.bytes(kDadosFile);
    const QString path = bid.outPath(QStringLiteral("preenchida.csv"));
    putFile(path, kFilledCsv);
    // The closing message gives the three counts of changes only; unchanged rows and errors are
    // told in the summary line alone. A count of one takes the singular, as in 1 preço novo, where
    // zero takes the plural.
    bid.prompter.expect(MessageKind::Information, MessageButtons::Ok,
                        QStringLiteral("Planilha importada: 1 preço novo, 1 alterado, 1 retirado."), MessageAnswer::Ok);
    bid.importFrom(path);
    QCOMPARE(bid.windows.reviewed.size(), 1);
    QCOMPARE(bid.windows.reviewed.front().summaryLine(),
             QStringLiteral("1 preço novo, 1 alterado, 1 retirado, 0 sem alteração, 0 linhas com erro"));
    QCOMPARE(bid.medium.bytes(kDadosBackupFile), before);
    QCOMPARE(bid.medium.bytes(kDadosFile), dadosBytes(kFilledDados));
    QVERIFY(bid.progress.captions().contains(QStringLiteral("Gravando dados dos produtos...")));
    QVERIFY(!bid.progress.visible());
    QVERIFY(bid.state.mat_prod.isEmpty());
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));
}

// Cancel in the summary comes after the sheet was read and the plan made, but before any writing:
// dados.cot is untouched, no dados.bak appears, and no message is shown.
void TestSheetCommands::importCancelledInSummary()
{
    Bid bid;
    bid.products(kThreeProducts);
    const QByteArray before = bid.medium.bytes(kDadosFile);
    const QString path = bid.outPath(QStringLiteral("preenchida.csv"));
    putFile(path, kFilledCsv);
    bid.windows.importAnswer = false;
    bid.importFrom(path);
    QCOMPARE(bid.windows.reviewed.size(), 1);
    QCOMPARE(bid.medium.bytes(kDadosFile), before);
    QVERIFY(!bid.medium.has(kDadosBackupFile));
    QVERIFY(bid.state.mat_prod.isEmpty());
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));
}

void TestSheetCommands::importWithNothingToChange()
{
    // Only errors: the summary shows them, and its OK writes nothing.
    Bid bid;
    bid.products(kThreeProducts);
    const QByteArray before = bid.medium.bytes(kDadosFile);
    const QString path = bid.outPath(QStringLiteral("erros.csv"));
    // Two rows, two errors: the bid has no product 9, and abc isn't a price. The headings COD and
    // PRECO must be accepted as the code and price columns, or the import would stop before making
    // a plan.
    putFile(path, csv({QStringLiteral("COD;PRECO"), QStringLiteral("9;1,00"), QStringLiteral("1;abc")}));
    bid.importFrom(path);
    QCOMPARE(bid.windows.reviewed.size(), 1);
    QCOMPARE(bid.windows.reviewed.front().errors.size(), 2);
    QCOMPARE(bid.medium.bytes(kDadosFile), before);
    QVERIFY(!bid.medium.has(kDadosBackupFile));
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));
}

// Each row is a file that can't be turned into a plan. The messages are prefixes: the reason that
// follows unreadable differs by case, while the size limit and the missing columns have their text
// given in full.
void TestSheetCommands::unreadableSheets_data()
{
    QTest::addColumn<QString>("name");
    // The missing file has null bytes as well; the test tells the two apart by the file name.
    QTest::addColumn<QByteArray>("bytes"); // null: a sparse file over the read limit
    QTest::addColumn<QString>("message");
    const QString unreadable = QStringLiteral("Não foi possível ler a planilha: ");
    QTest::newRow("not a zip") << "a.xlsx" << QByteArray("isto não é uma planilha") << unreadable;
    QTest::newRow("broken ods") << "a.ods" << QByteArray("PK\x03\x04quebrado") << unreadable;
    QTest::newRow("another type") << "a.txt" << QByteArray("1;2") << unreadable;
    QTest::newRow("missing") << "nada.csv" << QByteArray() << unreadable;
    QTest::newRow("over 256 MB") << "grande.csv" << QByteArray()
                                 << unreadable + QStringLiteral("o arquivo passa de 256 MB");
    // The sheet reads well as csv but has no unit price column: VALOR TOTAL must not be taken for
    // one.
    QTest::newRow("no code and price") << "a.csv"
                                       << csv({QStringLiteral("CÓD.;NOME;VALOR TOTAL"), QStringLiteral("1;A;2")})
                                       << kImportNoColumns;
}

// Runs an import on each bad file and expects a single error box, no summary, and the medium and
// state as they were.
void TestSheetCommands::unreadableSheets()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Bid bid;
    bid.products(kThreeProducts);
    const QByteArray before = bid.medium.bytes(kDadosFile);
    const QString path = bid.outPath(name);
    // Tests for null, not for empty: null means that no bytes are to be written, so the file is
    // either made by resizing below or left missing.
    if (!bytes.isNull()) {
        putFile(path, bytes);
    } else if (name.startsWith(QStringLiteral("grande"))) {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte over the limit: 256 × 1024 × 1024 + 1 = 268435457.
        QVERIFY(big.resize(qint64(256) * 1024 * 1024 + 1)); // sparse: no disk taken
    }
    bid.importFrom(path);
    // Nothing is expected of the prompter beforehand; the boxes shown are read afterwards, because
    // the end of the text varies with the reason.
    QCOMPARE(bid.prompter.shown().size(), 1);
    QCOMPARE(bid.prompter.shown().front().kind, MessageKind::Error);
    QVERIFY2(bid.prompter.shown().front().text.startsWith(message), qPrintable(bid.prompter.shown().front().text));
    // A message that is only a prefix must be followed by a reason. The two given in full are let
    // through by the other conditions.
    QVERIFY(bid.prompter.shown().front().text.size() > message.size() || message == kImportNoColumns ||
            message.endsWith(QStringLiteral("MB")));
    QVERIFY(bid.windows.reviewed.isEmpty());
    QCOMPARE(bid.medium.bytes(kDadosFile), before);
    QVERIFY(!bid.progress.visible());
    QVERIFY(bid.state.mat_prod.isEmpty());
}

void TestSheetCommands::otherBidAsksFirst_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("answer");
    for (const char* extension : {"xlsx", "ods", "csv"}) {
        QTest::addRow("%s, OK", extension) << QString::fromLatin1(extension) << true;
        QTest::addRow("%s, Cancel", extension) << QString::fromLatin1(extension) << false;
    }
}

// A sheet whose header names another process needs an answer before its summary opens. Cancel ends
// the import there; OK carries on as usual. The second half shows that a sheet of the same bid
// brings no question.
void TestSheetCommands::otherBidAsksFirst()
{
    QFETCH(QString, extension);
    QFETCH(bool, answer);
    Bid bid;
    bid.products(kThreeProducts);
    const QByteArray before = bid.medium.bytes(kDadosFile);
    ExportSheet other;
    // The bid's own process is 045/2026, so this one can't match it.
    other.processo = QStringLiteral("999/2025");
    // Only product 1 is in the sheet, with its price going from 1.5 to 3.25; the total is 10 ×
    // 3.25 = 32.5.
    other.rows.append(
        {1, QStringLiteral("CANETA"), QStringLiteral("UNIDADE"), 10, 3.25, QStringLiteral("BIC"), 32.5, QString()});
    QString error;
    const SheetFormat format = *sheetFormatForFileName(QStringLiteral("a.") + extension);
    const std::optional<QByteArray> bytes = writeSheet(other, format, &error);
    // The result has a value only if the sheet could be written; it is checked here because it is
    // dereferenced when the file is put down.
    QVERIFY2(bytes, qPrintable(error));
    const QString path = bid.outPath(QStringLiteral("outra.") + extension);
    putFile(path, *bytes);

    bid.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kImportOtherBid.arg("999/2025"),
                        answer ? MessageAnswer::Ok : MessageAnswer::Cancel);
    // Products 2 and 3 aren't in the sheet and so keep what they had: the count is 1 altered and 0
    // withdrawn. A withdrawal needs a row that clears the price.
    if (answer)
        bid.prompter.expect(MessageKind::Information,
                            QStringLiteral("Planilha importada: 0 preços novos, 1 alterado, 0 retirados."));
    bid.importFrom(path);
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));
    // With Cancel the summary must not have opened at all, which proves that the question comes
    // first.
    QCOMPARE(bid.windows.reviewed.size(), answer ? 1 : 0);
    if (answer)
        QVERIFY(bid.medium.bytes(kDadosFile).startsWith("1,1,CANETA,UNIDADE,10.000,BIC,3.2500\r\n"));
    else
        QCOMPARE(bid.medium.bytes(kDadosFile), before);

    // The same bid's own sheet asks nothing.
    Bid same;
    same.products(kThreeProducts);
    // Gives the sheet the bid's own process, without blanks. Only this field changes, so any
    // difference in behaviour comes from it.
    other.processo = retira_brancos(same.state.cabecalho.processo);
    putFile(path, *writeSheet(other, format, &error));
    // Cancels the summary, since this part is only about the question; no closing message has to
    // be expected.
    same.windows.importAnswer = false;
    same.importFrom(path);
    QCOMPARE(same.windows.reviewed.size(), 1);
    QVERIFY2(same.prompter.done(), qPrintable(same.prompter.report()));
}

// Two files are written in turn, each by the same four steps, so eight rows cover the import. A
// fault in the first four stops it before a backup exists; in the last four dados.bak is already
// complete.
void TestSheetCommands::importFileFailures_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("backupWritten");
    // The first of each kind is dados.bak's, the second dados.cot's.
    QTest::newRow("create dados.bak") << int(Call::Create) << 1 << false;
    QTest::newRow("write dados.bak") << int(Call::Write) << 1 << false;
    QTest::newRow("sync dados.bak") << int(Call::Fsync) << 1 << false;
    QTest::newRow("rename dados.bak") << int(Call::Rename) << 1 << false;
    QTest::newRow("create dados.cot") << int(Call::Create) << 2 << true;
    QTest::newRow("write dados.cot") << int(Call::Write) << 2 << true;
    QTest::newRow("sync dados.cot") << int(Call::Fsync) << 2 << true;
    QTest::newRow("rename dados.cot") << int(Call::Rename) << 2 << true;
}

// Makes one file step of the import fail, checks that dados.cot still has its old bytes, then runs
// the same import again on the same bid to show that the failure left nothing in its way.
void TestSheetCommands::importFileFailures()
{
    QFETCH(int, call);
    QFETCH(int, nth);
    QFETCH(bool, backupWritten);
    Bid bid;
    bid.products(kThreeProducts);
    const QByteArray before = bid.medium.bytes(kDadosFile);
    const QString path = bid.outPath(QStringLiteral("preenchida.csv"));
    putFile(path, kFilledCsv);
    FaultyCalls& faults = bid.medium.faults();
    // Set after the medium has been laid down, so that the fault is met by the import's own
    // writing.
    faults.failNth(Call(call), nth, ENOSPC);
    const QString box = errorBoxOf([&] { bid.importFrom(path); });
    QVERIFY(faults.failedAt().has_value());
    QVERIFY(!box.isEmpty());
    // The rule for all eight rows: the working file is either the old one or the new one complete,
    // and after a failure it is the old one.
    QCOMPARE(bid.medium.bytes(kDadosFile), before);
    QCOMPARE(bid.medium.has(kDadosBackupFile), backupWritten);
    if (backupWritten)
        QCOMPARE(bid.medium.bytes(kDadosBackupFile), before);
    // Three files laid down by products(), and dados.bak when it was reached. Hidden files are
    // counted too, so a temporary file left behind would show.
    QCOMPARE(QDir(bid.medium.path()).entryList(QDir::Files | QDir::Hidden).size(), backupWritten ? 4 : 3);
    QVERIFY(bid.state.mat_prod.isEmpty());
    // No closing message was expected, and none may come: a failed import must not report that the
    // sheet was imported.
    QVERIFY2(bid.prompter.done(), qPrintable(bid.prompter.report()));

    // The medium works again: the same import goes through.
    bid.medium.clearFaults();
    bid.prompter.expect(MessageKind::Information,
                        QStringLiteral("Planilha importada: 1 preço novo, 1 alterado, 1 retirado."));
    bid.importFrom(path);
    QCOMPARE(bid.medium.bytes(kDadosFile), dadosBytes(kFilledDados));
    // In the last four rows dados.bak was already there from the failed attempt. The second import
    // gets past it without a question, and it still ends up with the bytes from before the import.
    QCOMPARE(bid.medium.bytes(kDadosBackupFile), before);
}

QTEST_GUILESS_MAIN(TestSheetCommands)
#include "tst_sheetcommands.moc"
