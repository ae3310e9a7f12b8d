/*
 * Writes one awkward sheet as xlsx and as ods, has LibreOffice convert both, and checks that the
 * values survive the trip. initTestCase() must run first, as Qt Test sees to: it finds the program
 * and writes the two source files into a temporary folder that the tests share. Each test then
 * calls convert() with an output folder of its own and reads the result back, through readSheet()
 * for the sheet formats and through pdftotext for PDF. The typed formats share checkTypedExport(),
 * while csv, whose cells come back as text, has its own comparison.
 */
#include "sheets/SheetData.h"
#include "support/ExportSamples.h"
#include "support/SheetChecks.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Our files through LibreOffice: converted to the other formats and read back by our readers,
// printed to PDF without a repair. Each conversion starts the office suite (seconds each), so
// they are few and all in this one program.
class TestSheetLibreOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void xlsxToOds();
    void odsToXlsx();
    void xlsxToCsv();
    void toPdf();

private:
    // Converts the files in the work folder to `target` into `outFolder`; false with a warning.
    bool convert(const QStringList& files, const QString& target, const QString& outFolder);
    // File and folder names in this class are relative to the temporary folder and go through here
    // before they reach a file or a command line.
    QString path(const QString& name) const { return m_folder.filePath(name); }
    QByteArray readFile(const QString& name) const;

    // Removed with everything in it when the test object is destroyed, the LibreOffice profile
    // included.
    QTemporaryDir m_folder;
    QString m_soffice;
    ExportSheet m_sheet = awkwardExport();
    // What LibreOffice keeps of it in ods and xlsx: Calc holds a tab in a cell's text (its csv has it)
    // but drops it when it saves either of those formats.
    ExportSheet m_kept = withoutTabs(awkwardExport());

    // Takes its sheet by value, so the caller's copy keeps its tabs: "\n\tcom tabulação" becomes
    // "\ncom tabulação" in the result only. It is static because it runs in a member initializer,
    // while the object is still being built.
    static ExportSheet withoutTabs(ExportSheet sheet)
    {
        for (ExportRow& row : sheet.rows)
            row.descricao.remove(u'\t');
        return sheet;
    }
};

void TestSheetLibreOffice::initTestCase()
{
    // Searched on PATH. A skip inside initTestCase() skips the whole program, so the tests need no
    // check of their own.
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps installs libreoffice-calc-nogui");
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir().mkpath(path(QStringLiteral("home"))));
    // The base names differ on purpose: LibreOffice keeps the base name and changes the extension,
    // and toPdf() sends both files to one folder. Two files called "ours" would both become
    // ours.pdf, and one would overwrite the other.
    const std::pair<SheetFormat, QString> files[] = {{SheetFormat::Xlsx, QStringLiteral("ours.xlsx")},
                                                     {SheetFormat::Ods, QStringLiteral("ours-ods.ods")}};
    for (const auto& [format, name] : files) {
        QString error;
        const auto bytes = writeSheet(m_sheet, format, &error);
        QVERIFY2(bytes, qPrintable(error));
        // Declared inside the loop so that it is closed, and its data flushed, at the end of each
        // round, before LibreOffice opens the file.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(*bytes), bytes->size());
    }
}

// Runs soffice once for the whole list, so several files cost a single start. True means only that
// it ended normally with exit code 0; whether the output exists shows when the caller reads it.
bool TestSheetLibreOffice::convert(const QStringList& files, const QString& target, const QString& outFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A home and a profile of its own: never the user's, never shared with another run.
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_folder.path());
    // Joins error output to standard output, so that the one readAll() in the warning below has
    // both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("profile")),
                             QStringLiteral("--convert-to"),
                             target,
                             QStringLiteral("--outdir"),
                             path(outFolder)};
    for (const QString& file : files)
        arguments << path(file);
    process.start(m_soffice, arguments);
    // Waits up to three minutes. waitForFinished() also returns false when the program could not
    // be started; kill() then has nothing to do, and after a timeout it ends the process before
    // its output is read.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        qWarning("soffice failed: %s", process.readAll().constData());
        return false;
    }
    return true;
}

// A file that cannot be opened gives empty bytes rather than a failure here, so a missing
// conversion shows up in the caller's checks.
QByteArray TestSheetLibreOffice::readFile(const QString& name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSheetLibreOffice::xlsxToOds()
{
    QVERIFY(convert({QStringLiteral("ours.xlsx")}, QStringLiteral("ods"), QStringLiteral("xlsx-to-ods")));
    const SheetReadResult result = readSheet(readFile(QStringLiteral("xlsx-to-ods/ours.ods")), SheetFormat::Ods);
    QVERIFY2(result.document, qPrintable(result.error));
    checkTypedExport(*result.document, m_kept);
    // A failed check inside checkTypedExport() returns from that helper only, so without this the
    // test would run on after a failure.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.document->title, QStringLiteral("Cotação — processo 123/2026"));
    QCOMPARE(result.document->subject, m_sheet.comprador);
}

void TestSheetLibreOffice::odsToXlsx()
{
    QVERIFY(convert({QStringLiteral("ours-ods.ods")}, QStringLiteral("xlsx"), QStringLiteral("ods-to-xlsx")));
    const QString converted = path(QStringLiteral("ods-to-xlsx/ours-ods.xlsx"));
    QFile file(converted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SheetReadResult result = readSheet(file.readAll(), SheetFormat::Xlsx);
    QVERIFY2(result.document, qPrintable(result.error));
    checkTypedExport(*result.document, m_kept);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(result.document->title, QStringLiteral("Cotação — processo 123/2026"));
    QCOMPARE(result.document->subject, m_sheet.comprador);

    // LibreOffice understood our protection and validations when it carries them over to Excel's
    // terms. (It keeps no view settings when converting without a window, so not the frozen row.)
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    QProcess check;
    // With -c, sys.argv[1] is the first argument after the script, here the converted file. The
    // script prints one line, and sorts the validations so that their order in the file does not
    // matter.
    check.start(python.isEmpty() ? QStringLiteral("python3") : python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys
try:
    import openpyxl
except ImportError:
    print("no openpyxl"); sys.exit(0)
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.protection.sheet, ws.protection.password,
      ''.join('u' if ws.cell(2, c).protection.locked is False else 'l' for c in range(1, 9)),
      sorted((v.type, v.operator, str(v.formula1), str(v.sqref), v.promptTitle, v.prompt)
             for v in ws.data_validations.dataValidation))
)"),
                                                                        converted});
    QVERIFY(check.waitForFinished(60000));
    const QString answer = QString::fromUtf8(check.readAllStandardOutput()).trimmed();
    if (answer == QLatin1String("no openpyxl"))
        QSKIP("python3-openpyxl is not installed: protection and validations not checked");
    // "True None" is a protected sheet without a password. The eight letters are the cells of row
    // 2, the first product: only the fifth and sixth, unit price and brand, are unlocked. E2:E6
    // and F2:F6 cover the five products of the sample, so adding a row there changes this text.
    QCOMPARE(answer,
             QStringLiteral("True None lllluull [('decimal', 'greaterThanOrEqual', '0', 'E2:E6', 'Valor unitário', "
                            "'Digite o preço unitário, com até quatro casas decimais.'), "
                            "('textLength', 'lessThanOrEqual', '20', 'F2:F6', 'Marca/Modelo', "
                            "'Até 20 caracteres.')]"));
}

void TestSheetLibreOffice::xlsxToCsv()
{
    // ";" between fields, UTF-8, the values themselves rather than as the formats show them.
    QVERIFY(convert({QStringLiteral("ours.xlsx")},
                    QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,1046,false,false,false"),
                    QStringLiteral("xlsx-to-csv")));
    const SheetReadResult result = readSheet(readFile(QStringLiteral("xlsx-to-csv/ours.csv")), SheetFormat::Csv);
    QVERIFY2(result.document, qPrintable(result.error));
    const SheetTable& table = result.document->sheets.first();
    // The heading row and the TOTAL row come on top of the products: 7 rows for the 5 in the
    // sample.
    QCOMPARE(table.rows.size(), m_sheet.rows.size() + 2);
    COMPARE_TEXT(cellAt(table.rows.last(), 0), QStringLiteral("TOTAL"));
    for (int column = 0; column < exportHeadings().size(); ++column)
        COMPARE_TEXT(cellAt(table.rows.first(), column), exportHeadings().at(column));
    // Csv cells hold text, so numbers are parsed here, with a point as the decimal separator. Text
    // that is no number becomes NaN, which equals no expected value and so fails the comparison.
    const auto number = [](const SheetCell& cell) {
        bool ok = false;
        const double value = cell.text.toDouble(&ok);
        return ok ? value : qQNaN();
    };
    for (qsizetype i = 0; i < m_sheet.rows.size(); ++i) {
        const ExportRow& expected = m_sheet.rows.at(i);
        const SheetRow& row = table.rows.at(i + 1);
        // Rows are numbered by record, not by line of text: the first product's description
        // contains a line break, yet the second product must still be row 3.
        QCOMPARE(row.number, int(i + 2));
        QCOMPARE(number(cellAt(row, 0)), double(expected.codigo));
        COMPARE_TEXT(cellAt(row, 1), expected.nome);
        // QCOMPARE is fuzzy on doubles. Seventeen significant digits tell any two different
        // doubles apart, so comparing the texts makes the check exact.
        QCOMPARE(QString::number(number(cellAt(row, 3)), 'g', 17), QString::number(expected.quant, 'g', 17));
        // A price of zero is exported as an empty cell, as for the third product of the sample.
        if (expected.valor == 0)
            QCOMPARE(int(cellAt(row, 4).kind), int(SheetCell::Kind::Empty));
        else
            QCOMPARE(QString::number(number(cellAt(row, 4)), 'g', 17), QString::number(expected.valor, 'g', 17));
        COMPARE_TEXT(cellAt(row, 5), expected.marca);
        QCOMPARE(QString::number(number(cellAt(row, 6)), 'g', 17), QString::number(expected.total, 'g', 17));
        COMPARE_TEXT(cellAt(row, 7), expected.descricao);
    }
}

void TestSheetLibreOffice::toPdf()
{
    // Converted before pdftotext is looked for, so a failed conversion is reported even where that
    // tool is missing.
    QVERIFY(convert({QStringLiteral("ours.xlsx"), QStringLiteral("ours-ods.ods")}, QStringLiteral("pdf"),
                    QStringLiteral("pdf")));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    for (const QString& name : {QStringLiteral("ours.pdf"), QStringLiteral("ours-ods.pdf")}) {
        QProcess process;
        // The "-" sends the extracted text to standard output instead of a file.
        process.start(pdftotext, {path(QStringLiteral("pdf/") + name), QStringLiteral("-")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("NOME DO PRODUTO")), qPrintable(name));
        QVERIFY2(text.contains(QStringLiteral("Caneta esferográfica azul")), qPrintable(name));
        QVERIFY2(text.contains(QStringLiteral("Ação/Coração")), qPrintable(name));
    }
}

// Starts a QCoreApplication, so no display is needed. The moc include after it is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSheetLibreOffice)
#include "tst_sheetlibreoffice.moc"
