/*
 * Checks xlsx exchange in both directions with openpyxl, run in a separate Python process. The
 * set-up finds an interpreter that can import the library and otherwise skips the whole class.
 * Each test then hands a script and one file path to the same helper: one test writes our export
 * and has the script describe it as JSON, the other has the script write a workbook that our
 * reader then parses. Both keep their file in one shared temporary folder under different names,
 * so neither needs the other to have run.
 */
#include "sheets/SheetData.h"
#include "support/ExportSamples.h"
#include "support/SheetChecks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Another program's view of our xlsx (openpyxl reads what Excel reads: protection, validations,
// properties, panes), and another program's xlsx read by us: openpyxl writes formulas without
// their values, the sheets and columns in its own order.
class TestSheetOpenpyxl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ourXlsxSeenByOpenpyxl();
    void openpyxlSheetReadByUs();

private:
    // Runs a Python script with the arguments; its standard output, or nullopt with a warning.
    std::optional<QByteArray> runPython(const QString& script, const QStringList& arguments);

    // Lives as long as the test object and is deleted with it, so a file stays available to the
    // Python process and to the reader afterwards.
    QTemporaryDir m_folder;
    // Set once by initTestCase, before the tests that rely on it; when it stays empty they are
    // skipped.
    QString m_python;
};

void TestSheetOpenpyxl::initTestCase()
{
    // Debian's interpreter first: the package python3-openpyxl installs for it alone.
    m_python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // Without a folder list findExecutable searches PATH, which covers systems that keep Python
    // elsewhere.
    if (m_python.isEmpty())
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (m_python.isEmpty())
        QSKIP("python3 is not installed: scripts/install-deps installs python3-openpyxl");
    // An interpreter may well lack the library, so a child process tries the import: Python exits
    // with a non-zero code when it fails.
    QProcess probe;
    probe.start(m_python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    // waitForFinished is also false when the process could not start or is still running after 30
    // seconds; either ends in a skip, not a failure.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        QSKIP("python3-openpyxl is not installed: scripts/install-deps installs it");
    QVERIFY(m_folder.isValid());
}

// The script travels on the command line after -c, so no script file is needed and the first of
// the arguments is sys.argv[1] inside it.
std::optional<QByteArray> TestSheetOpenpyxl::runPython(const QString& script, const QStringList& arguments)
{
    QProcess process;
    process.start(m_python, QStringList{QStringLiteral("-c"), script} + arguments);
    // The order matters: the exit code means something only once the process has finished, and
    // finished normally rather than by crashing. An uncaught Python exception gives a non-zero
    // code, and its traceback on standard error goes into the warning.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("python3 failed: %s", process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

void TestSheetOpenpyxl::ourXlsxSeenByOpenpyxl()
{
    const ExportSheet sheet = awkwardExport();
    const auto bytes = writeSheet(sheet, SheetFormat::Xlsx, nullptr);
    QVERIFY(bytes);
    const QString file = m_folder.filePath(QStringLiteral("ours.xlsx"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(*bytes), bytes->size());
    // Closing flushes what QFile still buffers; Python opens the file by name and would otherwise
    // find it incomplete.
    out.close();

    // The workbook is loaded twice because openpyxl gives either a cell's formula or, with
    // data_only, its cached value. Validations are sorted so their order in the file doesn't
    // matter. The protection flags are negated because a true flag there means the action is
    // locked. A missing fitToWidth counts as 1, the default of the format.
    const auto answer = runPython(QStringLiteral(R"(
import json, sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])
values = openpyxl.load_workbook(sys.argv[1], data_only=True)
ws, wv = formulas.active, values.active
print(json.dumps({
    "sheets": formulas.sheetnames,
    "title": formulas.properties.title,
    "subject": formulas.properties.subject,
    "protected": ws.protection.sheet,
    "password": ws.protection.password,
    "freeze": ws.freeze_panes,
    "unlocked": [[c.column_letter for c in row if c.protection.locked is False] for row in ws.iter_rows()],
    "validations": sorted([v.type, v.operator, str(v.formula1), str(v.sqref), v.promptTitle, v.prompt,
                           bool(v.showInputMessage)] for v in ws.data_validations.dataValidation),
    "formulas": [ws.cell(r, 7).value for r in range(2, ws.max_row + 1)],
    "values": [[c.value for c in row] for row in wv.iter_rows()],
    "formats": [ws.cell(2, c).number_format for c in range(1, 8)],
    "bold": [ws.cell(1, c).font.b for c in range(1, 9)],
    "wrap": ws.cell(2, 8).alignment.wrap_text,
    "narrowest": min(ws.column_dimensions[l].width for l in "ABCDEFGH"),
    "page": [ws.page_setup.orientation, str(ws.page_setup.paperSize), ws.sheet_properties.pageSetUpPr.fitToPage,
             1 if ws.page_setup.fitToWidth is None else ws.page_setup.fitToWidth, ws.page_setup.fitToHeight,
             str(ws.print_title_rows)],
    "allowed": [not ws.protection.sort, not ws.protection.autoFilter, not ws.protection.formatColumns],
    "filter": ws.auto_filter.ref,
    "heights": [ws.row_dimensions[r].height for r in range(2, ws.max_row + 1)],
}, ensure_ascii=False))
)"),
                                  {file});
    QVERIFY(answer);
    // ensure_ascii is off, so the accented letters arrive as they are and the output has to be
    // UTF-8, which fromJson expects. Output that doesn't parse gives an empty object, and the
    // comparisons below fail on it.
    const QJsonObject seen = QJsonDocument::fromJson(*answer).object();
    QCOMPARE(seen.value("sheets").toArray(), QJsonArray{QStringLiteral("Cotação")});
    QCOMPARE(seen.value("title").toString(), QStringLiteral("Cotação — processo 123/2026"));
    QCOMPARE(seen.value("subject").toString(), sheet.comprador);
    QCOMPARE(seen.value("protected").toBool(), true);
    // The sheet is locked without a password. A key absent from the answer would be undefined, not
    // null, so this fails too if the script stops reporting it.
    QVERIFY(seen.value("password").isNull());
    // A2 is the first cell that scrolls: row 1 stays in view and no column does.
    QCOMPARE(seen.value("freeze").toString(), QStringLiteral("A2"));

    // Only the price and the brand of each product are open to typing; headings included, nothing else.
    const QJsonArray unlocked = seen.value("unlocked").toArray();
    // One entry per sheet row: the headings, the products and the total. Five products give 7.
    QCOMPARE(unlocked.size(), sheet.rows.size() + 2);
    QCOMPARE(unlocked.first().toArray(), QJsonArray());
    QCOMPARE(unlocked.last().toArray(), QJsonArray());
    // Starts after the headings and stops before the total, the two rows already found fully
    // locked.
    for (qsizetype i = 1; i + 1 < unlocked.size(); ++i)
        QCOMPARE(unlocked.at(i).toArray(), (QJsonArray{QStringLiteral("E"), QStringLiteral("F")}));

    // The ranges are written out for the five sample products, in rows 2 to 6, so a change in
    // their number must be made here as well.
    QCOMPARE(seen.value("validations").toArray(),
             (QJsonArray{QJsonArray{"decimal", "greaterThanOrEqual", "0", "E2:E6", "Valor unitário",
                                    "Digite o preço unitário, com até quatro casas decimais.", true},
                         QJsonArray{"textLength", "lessThanOrEqual", "20", "F2:F6", "Marca/Modelo",
                                    "Até 20 caracteres.", true}}));

    // The two lists start at different rows: formulas at sheet row 2, values at row 1. Product i
    // is therefore formulas[i] and values[i + 1], and its sheet row is i + 2.
    const QJsonArray formulas = seen.value("formulas").toArray();
    const QJsonArray values = seen.value("values").toArray();
    QCOMPARE(values.size(), sheet.rows.size() + 2);
    // With five products the total stands in row 7 and sums G2:G6, leaving itself out.
    QCOMPARE(formulas.last().toString(), QStringLiteral("=SUM(G2:G%1)").arg(sheet.rows.size() + 1));
    QCOMPARE(values.last().toArray().at(0).toString(), QStringLiteral("TOTAL"));
    // QCOMPARE takes nearly equal doubles as equal. Seventeen significant digits tell any two
    // different doubles apart, so comparing them as text makes the check exact.
    QCOMPARE(QString::number(values.last().toArray().at(6).toDouble(), 'g', 17),
             QString::number(expectedTotal(sheet), 'g', 17));
    // A4 across, one page wide, the headings on every page; sorting, filtering and widening allowed.
    QCOMPARE(seen.value("page").toArray(),
             (QJsonArray{QStringLiteral("landscape"), QStringLiteral("9"), true, 1, 0, QStringLiteral("$1:$1")}));
    QCOMPARE(seen.value("allowed").toArray(), (QJsonArray{true, true, true}));
    // The filter covers the headings and the products but not the total, which would otherwise be
    // sorted or hidden with them: A1:H6 for five products.
    QCOMPARE(seen.value("filter").toString(), QStringLiteral("A1:H%1").arg(sheet.rows.size() + 1));
    // A description of several lines gets a row tall enough for them.
    const QJsonArray heights = seen.value("heights").toArray();
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        // Two line breaks make three lines, which need a height of at least 45. Rows with one line
        // are not checked, as they may have no height of their own.
        const int lines = int(sheet.rows.at(i).descricao.count(QLatin1Char('\n'))) + 1;
        if (lines > 1)
            QVERIFY2(heights.at(i).toDouble() >= 15.0 * lines, qPrintable(QString::number(i)));
    }
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        const ExportRow& expected = sheet.rows.at(i);
        QCOMPARE(formulas.at(i).toString(), QStringLiteral("=TRUNC(D%1*E%1,2)").arg(i + 2));
        const QJsonArray row = values.at(i + 1).toArray();
        QCOMPARE(row.at(0).toDouble(), double(expected.codigo));
        QCOMPARE(row.at(1).toString(), expected.nome);
        QCOMPARE(row.at(3).toDouble(), expected.quant);
        // A price of zero means not yet quoted and must leave the cell empty, not show 0. The next
        // comparison still holds for it, because a null converts to 0.
        QCOMPARE(row.at(4).isNull(), expected.valor == 0);
        QCOMPARE(QString::number(row.at(4).toDouble(), 'g', 17), QString::number(expected.valor, 'g', 17));
        QCOMPARE(row.at(5).toString(), expected.marca);
        // The cached value Excel shows before it recomputes.
        QCOMPARE(QString::number(row.at(6).toDouble(), 'g', 17), QString::number(expected.total, 'g', 17));
        QCOMPARE(row.at(7).toString(), expected.descricao);
    }
    // Columns A to G in the first product row. The text format on the brand keeps a typed model
    // such as 0012 from turning into the number 12.
    QCOMPARE(seen.value("formats").toArray(),
             (QJsonArray{"0", "General", "General", "#,##0.###", "#,##0.0000", "@", "#,##0.00"}));
    QCOMPARE(seen.value("bold").toArray(), (QJsonArray{true, true, true, true, true, true, true, true}));
    QCOMPARE(seen.value("wrap").toBool(), true);
    QVERIFY(seen.value("narrowest").toDouble() >= 9);
}

void TestSheetOpenpyxl::openpyxlSheetReadByUs()
{
    const QString file = m_folder.filePath(QStringLiteral("theirs.xlsx"));
    // Puts a sheet of notes before the prices, orders the columns differently from our export and
    // fills cells in row 7 directly, which leaves rows 5 and 6 out.
    QVERIFY(runPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
notes = wb.active
notes.title = "Instruções"
notes["A1"] = "Preencha a outra folha"
ws = wb.create_sheet("Preços")
ws.append(["MARCA", "CÓD.", "OBSERVAÇÃO", "VALOR UNIT.", "TOTAL"])
ws.append(["Tramontina", 17, "extra", 12.5, "=D2*2"])
ws.append([None, -3, None, "1.234,5678", "=D3*2"])
ws.append(["  espaços  ", 99, "a\nb", 99999999999.9999, True])
ws["B7"] = 2147483647
ws["D7"] = "0,0001"
ws["AA7"] = "longe"
wb.properties.title = "Outra cotação"
wb.save(sys.argv[1])
)"),
                      {file}));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const SheetReadResult result = readSheet(in.readAll(), SheetFormat::Xlsx);
    QVERIFY2(result.document, qPrintable(result.error));
    const SheetDocument& document = *result.document;
    QCOMPARE(document.title, QStringLiteral("Outra cotação"));
    QCOMPARE(document.sheets.size(), 2);
    QCOMPARE(document.sheets.at(0).name, QStringLiteral("Instruções"));
    COMPARE_TEXT(cellAt(document.sheets.at(0).rows.at(0), 0), QStringLiteral("Preencha a outra folha"));

    const SheetTable& prices = document.sheets.at(1);
    QCOMPARE(prices.name, QStringLiteral("Preços"));
    // Rows 1 to 4 and row 7; the gap adds no empty rows to the list.
    QCOMPARE(prices.rows.size(), 5);
    COMPARE_TEXT(cellAt(prices.rows.at(0), 3), QStringLiteral("VALOR UNIT."));

    const SheetRow& first = prices.rows.at(1);
    QCOMPARE(first.number, 2);
    COMPARE_TEXT(cellAt(first, 0), QStringLiteral("Tramontina"));
    COMPARE_NUMBER(cellAt(first, 1), 17.0);
    COMPARE_TEXT(cellAt(first, 2), QStringLiteral("extra"));
    COMPARE_NUMBER(cellAt(first, 3), 12.5);
    // A formula nobody has computed yet has no value to give.
    QCOMPARE(int(cellAt(first, 4).kind), int(SheetCell::Kind::Empty));

    const SheetRow& second = prices.rows.at(2);
    QCOMPARE(int(cellAt(second, 0).kind), int(SheetCell::Kind::Empty));
    COMPARE_NUMBER(cellAt(second, 1), -3.0);
    // The cell was stored as a string, so the reader hands it on as text and does not interpret
    // the Brazilian number.
    COMPARE_TEXT(cellAt(second, 3), QStringLiteral("1.234,5678"));

    const SheetRow& third = prices.rows.at(3);
    COMPARE_TEXT(cellAt(third, 0), QStringLiteral("  espaços  "));
    COMPARE_TEXT(cellAt(third, 2), QStringLiteral("a\nb"));
    COMPARE_NUMBER(cellAt(third, 3), 99999999999.9999);
    // A boolean keeps a kind of its own, with its value in the number field: 1 for true.
    QCOMPARE(int(cellAt(third, 4).kind), int(SheetCell::Kind::Boolean));
    QCOMPARE(cellAt(third, 4).number, 1.0);

    // Rows 5 and 6 are not in the file: the row keeps its own number.
    const SheetRow& last = prices.rows.at(4);
    QCOMPARE(last.number, 7);
    QCOMPARE(int(cellAt(last, 0).kind), int(SheetCell::Kind::Empty));
    COMPARE_NUMBER(cellAt(last, 1), 2147483647.0);
    COMPARE_TEXT(cellAt(last, 3), QStringLiteral("0,0001"));
    // AA is the 27th column. The unused columns before it are filled with empty cells, so a cell's
    // index is always its column.
    QCOMPARE(last.cells.size(), 27);
    COMPARE_TEXT(cellAt(last, 26), QStringLiteral("longe"));
}

QTEST_GUILESS_MAIN(TestSheetOpenpyxl)
#include "tst_sheetopenpyxl.moc"
