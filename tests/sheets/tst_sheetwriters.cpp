#include "sheets/SheetData.h"
#include "sheets/ZipArchive.h"
#include "support/ExportSamples.h"
#include "support/SheetChecks.h"

#include <QTemporaryFile>
#include <QTest>

// Our writers read back by our readers: what the supplier gets in a sheet is what the import sees.
class TestSheetWriters : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void typedRoundTrip_data();
    void typedRoundTrip();
    void csvRoundTrip();
    void csvBytes();
    void headingsOnly_data();
    void headingsOnly();
    void longDescriptionCut_data();
    void longDescriptionCut();
    void manyRows_data();
    void manyRows();
    void odsPackage();
    void xlsxPackage();
    void xlsxWithoutTemporaryFolder();
};

namespace {

SheetDocument writeAndRead(const ExportSheet& sheet, SheetFormat format)
{
    QString error;
    const auto bytes = writeSheet(sheet, format, &error);
    if (!bytes) {
        qWarning("writeSheet: %s", qPrintable(error));
        return {};
    }
    SheetReadResult result = readSheet(*bytes, format);
    if (!result.document) {
        qWarning("readSheet: %s", qPrintable(result.error));
        return {};
    }
    // A csv carries its title as a row of its own above the headings: taken out here, so every
    // format is compared alike, rows numbered as the other formats number them.
    SheetDocument& document = *result.document;
    if (format == SheetFormat::Csv && !document.sheets.isEmpty() && !document.sheets.first().rows.isEmpty()) {
        QList<SheetRow>& rows = document.sheets.first().rows;
        if (rows.first().cells.size() == 1) {
            document.title = rows.first().cells.first().text;
            rows.removeFirst();
            for (SheetRow& row : rows)
                --row.number;
        }
    }
    return document;
}

QString decimalComma(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

} // namespace

void TestSheetWriters::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("xlsx") << "cotacao.xlsx" << int(SheetFormat::Xlsx);
    QTest::newRow("XLSX upper") << "/media/PEN/COTACAO.XLSX" << int(SheetFormat::Xlsx);
    QTest::newRow("ods mixed") << "precos.OdS" << int(SheetFormat::Ods);
    QTest::newRow("csv") << "a.b.csv" << int(SheetFormat::Csv);
    QTest::newRow("xls") << "antigo.xls" << -1;
    QTest::newRow("no extension") << "xlsx" << -1;
    QTest::newRow("csv inside") << "dados.csv.txt" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSheetWriters::fileNames()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    const auto found = sheetFormatForFileName(name);
    QCOMPARE(found ? int(*found) : -1, format);
}

void TestSheetWriters::typedRoundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("xlsx") << int(SheetFormat::Xlsx);
    QTest::newRow("ods") << int(SheetFormat::Ods);
}

void TestSheetWriters::typedRoundTrip()
{
    QFETCH(int, format);
    const ExportSheet sheet = awkwardExport();
    const SheetDocument document = writeAndRead(sheet, SheetFormat(format));
    QCOMPARE(document.sheets.size(), 1);
    QCOMPARE(document.title, QStringLiteral("Cotação — processo 123/2026"));
    QCOMPARE(document.subject, sheet.comprador);
    checkTypedExport(document, sheet);
}

void TestSheetWriters::csvRoundTrip()
{
    const ExportSheet sheet = awkwardExport();
    const SheetDocument document = writeAndRead(sheet, SheetFormat::Csv);
    QCOMPARE(document.sheets.size(), 1);
    QCOMPARE(document.title, QStringLiteral("Cotação — processo 123/2026"));
    const SheetTable& table = document.sheets.first();
    QCOMPARE(table.rows.size(), sheet.rows.size() + 2);
    COMPARE_TEXT(cellAt(table.rows.last(), 0), QStringLiteral("TOTAL"));
    COMPARE_TEXT(cellAt(table.rows.last(), 6), decimalComma(expectedTotal(sheet), 2));
    for (int column = 0; column < exportHeadings().size(); ++column)
        COMPARE_TEXT(cellAt(table.rows.first(), column), exportHeadings().at(column));
    // Every cell is text, numbers in the Brazilian way the import reads.
    const QStringList quantities = {"1500", "2,5", "0,001", "1234567,125", "3"};
    const QStringList prices = {"0,1234", "99999999999,9999", "", "12,3456", "0,0001"};
    // A description of several lines makes a record of several lines: the numbers still count records.
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        const ExportRow& expected = sheet.rows.at(i);
        const SheetRow& row = table.rows.at(i + 1);
        QCOMPARE(row.number, int(i + 2));
        COMPARE_TEXT(cellAt(row, 0), QString::number(expected.codigo));
        COMPARE_TEXT(cellAt(row, 1), expected.nome);
        COMPARE_TEXT(cellAt(row, 2), expected.unidade);
        COMPARE_TEXT(cellAt(row, 3), quantities.at(i));
        COMPARE_TEXT(cellAt(row, 4), prices.at(i));
        COMPARE_TEXT(cellAt(row, 5), expected.marca);
        COMPARE_TEXT(cellAt(row, 6), decimalComma(expected.total, 2));
        COMPARE_TEXT(cellAt(row, 7), expected.descricao);
    }
}

void TestSheetWriters::csvBytes()
{
    ExportSheet sheet;
    ExportRow row;
    row.codigo = 42;
    row.nome = QStringLiteral("Água \"mineral\"");
    row.unidade = QStringLiteral("L");
    row.quant = 1234.5;
    row.valor = 1.5;
    row.marca = QStringLiteral("A;B");
    row.total = 1851.75;
    row.descricao = QStringLiteral("um\ndois");
    sheet.rows = {row};
    sheet.processo = QStringLiteral("7/2026");
    const auto bytes = writeSheet(sheet, SheetFormat::Csv, nullptr);
    QVERIFY(bytes);
    QCOMPARE(*bytes,
             QByteArray("\xEF\xBB\xBF"
                        "Cota\xC3\xA7\xC3\xA3o \xE2\x80\x94 processo 7/2026;;;;;;;\r\n"
                        "C\xC3\x93"
                        "D.;NOME DO PRODUTO;UNIDADE;QUANT.;VALOR UNIT.;MARCA;VALOR TOTAL;DESCRI\xC3\x87\xC3\x83O\r\n"
                        "42;\"\xC3\x81gua \"\"mineral\"\"\";L;1234,5;1,5000;\"A;B\";1851,75;\"um\ndois\"\r\n"
                        "TOTAL;;;;;;1851,75;\r\n"));
}

void TestSheetWriters::headingsOnly_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("xlsx") << int(SheetFormat::Xlsx);
    QTest::newRow("ods") << int(SheetFormat::Ods);
    QTest::newRow("csv") << int(SheetFormat::Csv);
}

void TestSheetWriters::headingsOnly()
{
    QFETCH(int, format);
    ExportSheet sheet;
    sheet.processo = QStringLiteral("1");
    const SheetDocument document = writeAndRead(sheet, SheetFormat(format));
    QCOMPARE(document.sheets.size(), 1);
    QCOMPARE(document.sheets.first().rows.size(), 1);
    COMPARE_TEXT(cellAt(document.sheets.first().rows.first(), 7), exportHeadings().last());
}

void TestSheetWriters::longDescriptionCut_data()
{
    headingsOnly_data();
}

void TestSheetWriters::longDescriptionCut()
{
    QFETCH(int, format);
    ExportSheet sheet = awkwardExport();
    // A surrogate pair straddles the cut: it goes whole or not at all.
    sheet.rows[0].descricao = QString(32766, u'a') + QStringLiteral("😀") + QString(10000, u'b');
    const SheetDocument document = writeAndRead(sheet, SheetFormat(format));
    QCOMPARE(document.sheets.size(), 1);
    COMPARE_TEXT(cellAt(document.sheets.first().rows.at(1), 7), QString(32766, u'a'));
}

void TestSheetWriters::manyRows_data()
{
    headingsOnly_data();
}

void TestSheetWriters::manyRows()
{
    // Parts of several megabytes reach the XML parser a piece at a time: characters of two and four
    // bytes fall across the pieces' edges somewhere in here.
    QFETCH(int, format);
    ExportSheet sheet;
    for (int i = 0; i < 8000; ++i) {
        ExportRow row;
        row.codigo = i;
        row.nome = QStringLiteral("Ação número %1 ç😀").arg(i);
        row.quant = i;
        row.descricao = QStringLiteral("é").repeated(i % 50);
        sheet.rows.append(row);
    }
    const SheetDocument document = writeAndRead(sheet, SheetFormat(format));
    QCOMPARE(document.sheets.size(), 1);
    const QList<SheetRow>& rows = document.sheets.first().rows;
    QCOMPARE(rows.size(), sheet.rows.size() + 2);
    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        QCOMPARE(rows.at(i + 1).number, int(i + 2));
        COMPARE_TEXT(cellAt(rows.at(i + 1), 1), sheet.rows.at(i).nome);
        COMPARE_TEXT(cellAt(rows.at(i + 1), 7), sheet.rows.at(i).descricao);
    }
}

void TestSheetWriters::odsPackage()
{
    const auto bytes = writeSheet(awkwardExport(), SheetFormat::Ods, nullptr);
    QVERIFY(bytes);
    // The format is told by the first entry, "mimetype", stored, its text at offset 38.
    QCOMPARE(bytes->mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes->mid(8, 2), QByteArray("\0\0", 2));
    QCOMPARE(bytes->mid(38, 46), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));

    ZipReader zip;
    QVERIFY(zip.open(*bytes));
    for (const char* part : {"content.xml", "styles.xml", "meta.xml", "settings.xml", "META-INF/manifest.xml"})
        QVERIFY2(zip.contains(QString::fromLatin1(part)), part);
    const QString content = QString::fromUtf8(zip.read(QStringLiteral("content.xml")).value_or(QByteArray()));
    QVERIFY(content.contains(QStringLiteral("table:protected=\"true\"")));
    QVERIFY(!content.contains(QStringLiteral("protection-key")));
    // Exactly the two styles of the price and brand cells are open to typing.
    QCOMPARE(content.count(QStringLiteral("style:cell-protect=\"none\"")), 2);
    QCOMPARE(content.count(QStringLiteral("table:content-validation-name=\"price\"")), 5);
    QCOMPARE(content.count(QStringLiteral("table:content-validation-name=\"brand\"")), 5);
    QVERIFY(
        content.contains(QStringLiteral("<text:p>Digite o preço unitário, com até quatro casas decimais.</text:p>")));
    QVERIFY(content.contains(QStringLiteral("table:title=\"Marca/Modelo\"")));
    QVERIFY(content.contains(QStringLiteral("table:formula=\"of:=TRUNC([.D3]*[.E3];2)\"")));
    const QString settings = QString::fromUtf8(zip.read(QStringLiteral("settings.xml")).value_or(QByteArray()));
    QVERIFY(settings.contains(QStringLiteral("\"VerticalSplitPosition\" config:type=\"int\">1<")));
}

void TestSheetWriters::xlsxPackage()
{
    // The rows and their strings are written apart from the library's parts and packed again with
    // them: the package must still hang together, in the library's order.
    ExportSheet sheet = awkwardExport();
    sheet.rows.append(sheet.rows.first());
    const auto bytes = writeSheet(sheet, SheetFormat::Xlsx, nullptr);
    QVERIFY(bytes);
    ZipReader zip;
    QVERIFY(zip.open(*bytes));
    QCOMPARE(zip.names(),
             QStringList({"[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels",
                          "xl/worksheets/sheet1.xml", "xl/workbook.xml", "xl/sharedStrings.xml", "xl/theme/theme1.xml",
                          "xl/styles.xml", "docProps/core.xml", "docProps/app.xml"}));
    const QString worksheet =
        QString::fromUtf8(zip.read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray()));
    // Six products, the headings and the total.
    QVERIFY(worksheet.contains(QStringLiteral("<dimension ref=\"A1:H8\"/>")));
    QCOMPARE(worksheet.count(QStringLiteral("<sheetData>")), 1);
    QCOMPARE(worksheet.count(QStringLiteral("<row ")), 8);
    QVERIFY(worksheet.contains(QStringLiteral("<c r=\"G8\" s=\"7\"><f>SUM(G2:G7)</f>")));
    QVERIFY(worksheet.contains(QStringLiteral("<c r=\"G7\" s=\"7\"><f>TRUNC(D7*E7,2)</f><v>185.1</v></c>")));
    QVERIFY(worksheet.contains(QStringLiteral("sqref=\"E2:E7\"")));
    QVERIFY(worksheet.endsWith(QStringLiteral("</worksheet>")));
    // 8 headings, 22 texts in the rows, the last row's 4 repeating the first's, and "TOTAL".
    const QString strings = QString::fromUtf8(zip.read(QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    QVERIFY(strings.contains(QStringLiteral("count=\"31\" uniqueCount=\"27\"")));
    QVERIFY(strings.contains(QStringLiteral("<si><t xml:space=\"preserve\">  espaços  dentro")));
    QVERIFY(strings.contains(QStringLiteral("<si><t>BIC \"Cristal\"; média</t></si>")));

    // A control character goes through the library whole; the sheet still reads back.
    sheet.rows[1].nome = QStringLiteral("bip\x07bip");
    const SheetDocument document = writeAndRead(sheet, SheetFormat::Xlsx);
    QCOMPARE(document.sheets.size(), 1);
    QCOMPARE(document.sheets.first().rows.size(), 8);
    COMPARE_TEXT(cellAt(document.sheets.first().rows.at(6), 7), sheet.rows.last().descricao);
}

void TestSheetWriters::xlsxWithoutTemporaryFolder()
{
    // The xlsx library writes only to files: without a place for them the export says so.
#ifdef Q_OS_WIN
    // Windows takes the temporary folder from TMP.
    const char* const variable = "TMP";
#else
    const char* const variable = "TMPDIR";
#endif
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    const QByteArray saved = qgetenv(variable);
    // A file where the folder should be: no folder can be made in it, not even by root.
    QTemporaryFile notAFolder;
    QVERIFY(notAFolder.open());
    qputenv(variable, QFile::encodeName(notAFolder.fileName()));
    QString error;
    const auto bytes = writeSheet(awkwardExport(), SheetFormat::Xlsx, &error);
    wasSet ? qputenv(variable, saved) : qunsetenv(variable);
    QVERIFY(!bytes);
    QVERIFY2(error.startsWith(QStringLiteral("não foi possível criar uma pasta temporária: ")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSheetWriters)
#include "tst_sheetwriters.moc"
