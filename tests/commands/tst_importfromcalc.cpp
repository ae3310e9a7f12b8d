// Sheets that LibreOffice Calc saved: our export opened, changed and saved by another program
// imports the changes. Each soffice run takes seconds, so the runs are few.
#include "commands/CommandContext.h"
#include "commands/ImportPlan.h"
#include "commands/SheetCommands.h"
#include "header/HeaderLine.h"
#include "header/HeaderRecord.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the user at the sheet commands: the paths are set by the test before each command,
// and every import plan is accepted. A copy of each plan is kept, so the test can look at its
// errors after the import is over.
class AnsweredWindows : public SheetCommandWindows
{
public:
    QString exportPath;
    QString importPath;
    QList<ImportPlan> reviewed;

    QString askExportFile(const QString&) override { return exportPath; }
    QString askImportFile() override { return importPath; }
    bool reviewImport(const ImportPlan& plan) override
    {
        reviewed.append(plan);
        return true;
    }
};

const QString kRegcab =
    QStringLiteral("\"PREFEITURA DE ITU\",7,\"PAPELARIA\",\"X\",\"0012015\",\"PREGAO\",\"52998224725\"");
// One product for each kind of change: the first has a price to alter, the second has none and
// gets its first, the third has one to lose.
const QStringList kDados = {QStringLiteral("1,1,CANETA,UNIDADE,10.000,BIC,1.5000"),
                            QStringLiteral("2,1,PAPEL,RESMA,2.000,,0.0000"),
                            QStringLiteral("3,1,LAPIS,CAIXA,4.000,FABER,2.0000")};

} // namespace

class TestImportFromCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changedInCalcImports();

private:
    // soffice --convert-to: the converted file's path, or empty after a failed run.
    QString convert(const QString& file, const QString& to, const QStringList& extra = {});

    QString m_soffice;
    QTemporaryDir m_profile;
};

void TestImportFromCalc::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // A skip in initTestCase skips the whole class, so convert() never runs with an empty program
    // path.
    if (m_soffice.isEmpty())
        QSKIP("soffice (libreoffice-calc-nogui) is not installed");
}

QString TestImportFromCalc::convert(const QString& file, const QString& to, const QStringList& extra)
{
    // The folder is made beside the input, so a file that is itself a conversion goes one level
    // deeper. The exported cotacao.xlsx is therefore not overwritten by the later xlsx made from
    // the CSV.
    const QString outDir = QFileInfo(file).absolutePath() + QStringLiteral("/converted");
    QDir().mkpath(outDir);
    QProcess soffice;
    // A profile of its own keeps the run apart from the user's settings and from a soffice already
    // open on the usual profile.
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("-env:UserInstallation=file://") + m_profile.path()};
    arguments << extra << QStringLiteral("--convert-to") << to << QStringLiteral("--outdir") << outDir << file;
    soffice.start(m_soffice, arguments);
    // Waits up to two minutes. waitForFinished is also false when the program could not be
    // started, so that case ends here too.
    if (!soffice.waitForFinished(120000) || soffice.exitCode() != 0) {
        qWarning() << soffice.readAllStandardError();
        return QString();
    }
    // The target may carry a filter after a colon: "csv:Text - txt - csv (StarCalc):59,34,76,1"
    // gives the extension "csv", while "ods" stays as it is.
    const QString extension = to.section(QLatin1Char(':'), 0, 0);
    const QString converted =
        outDir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension;
    return QFile::exists(converted) ? converted : QString();
}

void TestImportFromCalc::changedInCalcImports()
{
    TempMedium medium;
    medium.putLines(kRegcabFile, {kRegcab});
    medium.putLines(kRegdesFile, {QStringLiteral("1,\"TINTA AZUL\"")});
    medium.putLines(kDadosFile, kDados);
    QuotationState state;
    state.cabecalho = headerRecordFromLine(kRegcab, dad_cab());
    // Goes with the dados.cot laid down above: the products count as converted already.
    state.cabecalho.produtos_ok = 1;
    ScriptedPrompter prompter;
    RecordingProgress progress;
    AnsweredWindows windows;
    QTemporaryDir work;
    windows.exportPath = work.filePath(QStringLiteral("cotacao.xlsx"));
    prompter.expect(MessageKind::Information, kSheetWritten.arg(windows.exportPath));
    exportSheet({state, medium.medium(), prompter, progress}, windows);

    // 59 and 34 are the character codes of the semicolon and the double quote, which the cell
    // splitting and the quoted brands below depend on.
    const QString csvPath = convert(windows.exportPath, QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1"));
    QVERIFY(!csvPath.isEmpty());
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    csv.close();
    // The headings, three products and the total, which the import passes over.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines.last().startsWith(QStringLiteral("\"TOTAL\";")), qPrintable(lines.last()));
    // The supplier's changes: a new brand and price, a first price, a price taken away.
    const auto change = [&](int line, const QString& price, const QString& brand) {
        QStringList cells = lines[line].split(QLatin1Char(';'));
        QVERIFY(cells.size() >= 6);
        cells[4] = price;
        cells[5] = brand;
        lines[line] = cells.join(QLatin1Char(';'));
    };
    change(1, QStringLiteral("1.75"), QStringLiteral("\"bic nova\""));
    change(2, QStringLiteral("20"), QStringLiteral("\"CHAMEX\""));
    // The brand is left in the cell on purpose: a price of 0 must still clear FABER from the
    // stored line.
    change(3, QStringLiteral("0"), QStringLiteral("\"FABER\""));
    QVERIFY(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    csv.write(lines.join(QStringLiteral("\n")).toUtf8() + "\n");
    csv.close();

    const QStringList fromCsv = {QStringLiteral("--infilter=CSV:59,34,76,1")};
    for (const QString& format : {QStringLiteral("xlsx"), QStringLiteral("ods")}) {
        // The input filter names the same separators, so the edited CSV is read back into the same
        // columns before it is saved in the other format.
        const QString saved = convert(csvPath, format, fromCsv);
        QVERIFY2(!saved.isEmpty(), qPrintable(format));
        // Taken in each round before the import, since the backup must hold the bytes that the
        // import replaced.
        const QByteArray before = medium.bytes(kDadosFile);
        windows.importPath = saved;
        windows.reviewed.clear();
        prompter.expect(MessageKind::Information,
                        QStringLiteral("Planilha importada: 1 preço novo, 1 alterado, 1 retirado."));
        importSheet({state, medium.medium(), prompter, progress}, windows);
        QVERIFY2(prompter.done(), qPrintable(prompter.report()));
        QCOMPARE(windows.reviewed.size(), 1);
        QVERIFY(windows.reviewed.front().errors.isEmpty());
        QCOMPARE(medium.medium().readLines(kDadosFile),
                 (QStringList{QStringLiteral("1,1,CANETA,UNIDADE,10.000,BIC NOVA,1.7500"),
                              QStringLiteral("2,1,PAPEL,RESMA,2.000,CHAMEX,20.0000"),
                              QStringLiteral("3,1,LAPIS,CAIXA,4.000,,0.0000")}));
        QCOMPARE(medium.bytes(kDadosBackupFile), before);
        // Back to the exported prices for the next format.
        medium.putLines(kDadosFile, kDados);
    }
}

QTEST_GUILESS_MAIN(TestImportFromCalc)
#include "tst_importfromcalc.moc"
