/*
 * Checks how a price list sheet becomes entries, row errors or a single failure text. Most slots
 * hand readPriceList a one-table document built in memory from the cell helpers, so heading and
 * row rules are tested without a file; the last ones write real files to a temporary folder and go
 * through readPriceListFile. The slots with a _data twin run once per row that the twin adds.
 * Prices are compared as whole ten-thousandths, which keeps rounding out of the comparisons.
 */
#include "pricememory/PriceListReading.h"
#include "products/PriceReading.h"
#include "sheets/SheetFormats.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

SheetCell text(const QString& value)
{
    return {SheetCell::Kind::Text, 0, value};
}

SheetCell number(double value)
{
    return {SheetCell::Kind::Number, value, {}};
}

// Rows are numbered from 1 in the order given. Those numbers come back as sheetRow in the errors,
// so an expected "5: ..." means the fifth row passed here, headings included.
SheetDocument document(const QList<QList<SheetCell>>& rows)
{
    SheetTable table;
    table.name = QStringLiteral("Tabela");
    int n = 0;
    for (const QList<SheetCell>& cells : rows)
        table.rows.append({++n, cells});
    return {{table}, {}, {}};
}

// Joins the row number and the reason into one string, so a single list comparison checks the
// numbers, the texts and their order.
QStringList errorLines(const PriceListReading& reading)
{
    QStringList lines;
    for (const PriceListRowError& error : reading.errors)
        lines << QStringLiteral("%1: %2").arg(error.sheetRow).arg(error.reason);
    return lines;
}

} // namespace

class TestPriceListReading : public QObject
{
    Q_OBJECT

private slots:
    void headings_data();
    void headings();
    void rowsInError();
    void summaryLine_data();
    void summaryLine();
    void csvFile();
    void unreadableFiles_data();
    void unreadableFiles();
};

void TestPriceListReading::headings_data()
{
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<bool>("found");

    QTest::newRow("DESCRIÇÃO and PREÇO") << QStringList{"DESCRIÇÃO", "PREÇO"} << true;
    // Headings match whatever their letter case, and the price column may be called by either
    // word.
    QTest::newRow("produto and valor, any case") << QStringList{"produto", "Valor"} << true;
    QTest::newRow("NOME DO PRODUTO and VALOR UNIT.") << QStringList{"NOME DO PRODUTO", "VALOR UNIT."} << true;
    QTest::newRow("NOME and Preço (R$)") << QStringList{"NOME", "Preço (R$)"} << true;
    QTest::newRow("with the optional columns")
        << QStringList{"CÓDIGO", "DESCRIÇÃO", "UNIDADE", "MARCA", "PREÇO UNITÁRIO"} << true;
    // Each of the two failing rows lacks one of the required columns; a code or brand column does
    // not make up for it.
    QTest::newRow("no price") << QStringList{"DESCRIÇÃO", "MARCA"} << false;
    QTest::newRow("no description") << QStringList{"CÓDIGO", "PREÇO"} << false;
}

void TestPriceListReading::headings()
{
    QFETCH(QStringList, headings);
    QFETCH(bool, found);
    QList<SheetCell> headingRow;
    QList<SheetCell> productRow;
    for (const QString& heading : headings) {
        headingRow.append(text(heading));
        const QString key = heading.toUpper();
        // The test finds the price column by its own prefix rule on the upper-cased heading:
        // "Preço (R$)" becomes "PREÇO (R$)" and gets a number, while "MARCA" gets the text X.
        productRow.append(key.startsWith(QStringLiteral("PRE")) || key.startsWith(QStringLiteral("VALOR"))
                              ? number(12.5)
                              : text(QStringLiteral("X")));
    }
    // A title above the headings, as lists printed for customers have.
    const PriceListReading reading =
        readPriceList(document({{text(QStringLiteral("TABELA DE PREÇOS 2026"))}, headingRow, productRow}));
    QCOMPARE(reading.failure.isEmpty(), found);
    QCOMPARE(reading.entries.size(), found ? 1 : 0);
    if (!found) {
        QCOMPARE(reading.failure, kPriceListNoColumns);
        // Without columns there are no entries, and front() on an empty list is undefined.
        return;
    }
    // 12.5 times 10000 is 125000.
    QCOMPARE(reading.entries.front().price, TenThousandths(125000));
    QCOMPARE(reading.entries.front().name, QStringLiteral("X"));
}

void TestPriceListReading::rowsInError()
{
    // The headings are row 1, so code A-1 is row 2. With both NOME and DESCRIÇÃO present, NOME
    // gives the name and DESCRIÇÃO the description. The blank row 4 and the TOTAL row 10 must
    // yield neither an entry nor an error, although the total carries a price.
    const PriceListReading reading = readPriceList(document({
        {text("CÓD."), text("NOME"), text("DESCRIÇÃO"), text("UNIDADE"), text("VALOR"), text("MARCA")},
        {text("A-1"), text("CANETA AZUL"), text("ESFEROGRÁFICA 1,0 MM"), text("CX"), text("R$ 1.234,56"), text("bic")},
        {text("A-2"), text("LÁPIS"), {}, {}, number(0.125), {}},
        {{}, {}, {}, {}, {}, {}},
        {text("A-3"), text("BORRACHA"), {}, {}, text("12.990"), {}},
        {text("A-4"), {}, {}, {}, number(5), {}},
        {text("A-5"), text("GRAMPEADOR"), {}, {}, {}, {}},
        {text("A-6"), text("APONTADOR"), {}, {}, number(2), text("MARCA MUITO LONGA DEMAIS AQUI")},
        {text("A-7"), text("RÉGUA 30 CM"), {}, {}, number(0), {}},
        {{}, text("TOTAL"), {}, {}, number(1249.81), {}},
    }));
    QCOMPARE(reading.failure, QString());
    QCOMPARE(reading.entries.size(), 2);
    const PriceListEntry& pen = reading.entries.at(0);
    QCOMPARE(pen.code, QStringLiteral("A-1"));
    QCOMPARE(pen.name, QStringLiteral("CANETA AZUL"));
    QCOMPARE(pen.description, QStringLiteral("ESFEROGRÁFICA 1,0 MM"));
    QCOMPARE(pen.unit, QStringLiteral("CX"));
    // "R$ 1.234,56" loses its currency sign and thousands point: 1234.56 times 10000 is 12345600.
    QCOMPARE(pen.price, TenThousandths(12345600));
    // The brand as typing it would store it.
    QCOMPARE(pen.brand, QStringLiteral("BIC"));
    QCOMPARE(reading.entries.at(1).price, TenThousandths(1250));

    // The first reason is asked of readPriceText itself, so the reading must pass that text on
    // unchanged. Row 9 has a price of 0, which counts as no price.
    QCOMPARE(errorLines(reading), QStringList({QStringLiteral("5: ") + readPriceText(QStringLiteral("12.990")).error,
                                               QStringLiteral("6: a linha tem preço mas não tem descrição do produto"),
                                               QStringLiteral("7: a linha não tem preço"),
                                               QStringLiteral("8: a marca tem mais de 20 caracteres"),
                                               QStringLiteral("9: a linha não tem preço")}));
}

void TestPriceListReading::summaryLine_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plural") << 12 << 3 << "12 produtos lidos, 3 linhas com erro";
    QTest::newRow("singular") << 1 << 1 << "1 produto lido, 1 linha com erro";
    // Zero takes the plural; only exactly 1 takes the singular.
    QTest::newRow("none") << 0 << 0 << "0 produtos lidos, 0 linhas com erro";
}

void TestPriceListReading::summaryLine()
{
    QFETCH(int, entries);
    QFETCH(int, errors);
    QFETCH(QString, expected);
    PriceListReading reading;
    // Default-made elements are enough, as the line depends on how many there are and not on what
    // they hold.
    reading.entries.resize(entries);
    reading.errors.resize(errors);
    QCOMPARE(reading.summaryLine(), expected);
}

void TestPriceListReading::csvFile()
{
    QTemporaryDir dir;
    // The upper-case extension must be recognised as well.
    const QString path = dir.filePath(QStringLiteral("tabela.CSV"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The quoted name holds a semicolon, which must not split the cell. The last row has a price
    // with one decimal and an empty brand, which is no error.
    file.write(QStringLiteral("Produto;Unidade;Preço;Marca\r\n"
                              "\"Papel sulfite A4; 75 g/m²\";Resma;\"24,90\";Chamex\r\n"
                              "Café 500 g;Pacote;18,5;\r\n")
                   .toUtf8());
    // Closing writes out what QFile still buffers; the reader opens the file by its path and would
    // otherwise find it short.
    file.close();
    const PriceListReading reading = readPriceListFile(path);
    QCOMPARE(reading.failure, QString());
    QCOMPARE(reading.summaryLine(), QStringLiteral("2 produtos lidos, 0 linhas com erro"));
    QCOMPARE(reading.entries.at(0).name, QStringLiteral("Papel sulfite A4; 75 g/m²"));
    QCOMPARE(reading.entries.at(0).unit, QStringLiteral("Resma"));
    QCOMPARE(reading.entries.at(0).price, TenThousandths(249000));
    // The brand is upper-cased while the unit above keeps its spelling.
    QCOMPARE(reading.entries.at(0).brand, QStringLiteral("CHAMEX"));
    QCOMPARE(reading.entries.at(1).price, TenThousandths(185000));
}

void TestPriceListReading::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    QTest::newRow("not a sheet's extension") << "tabela.pdf" << QByteArray("%PDF-1.4")
                                             << "Não foi possível ler a planilha: o arquivo não é .xlsx, .ods ou .csv";
    // An empty expected failure means that only the common opening of the message is checked, not
    // the detail after it.
    QTest::newRow("an xlsx that is not a zip") << "tabela.xlsx" << QByteArray("DESCRIÇÃO;PREÇO\r\n") << "";
    QTest::newRow("missing file") << "" << QByteArray() << "";
}

void TestPriceListReading::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(name.isEmpty() ? QStringLiteral("sumiu.csv") : name);
    // An empty name stands for the missing file: nothing is written, and the path read does not
    // exist.
    if (!name.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const PriceListReading reading = readPriceListFile(path);
    QVERIFY(reading.entries.isEmpty());
    QVERIFY(reading.failure.startsWith(QStringLiteral("Não foi possível ler a planilha: ")));
    if (!failure.isEmpty())
        QCOMPARE(reading.failure, failure);
}

QTEST_GUILESS_MAIN(TestPriceListReading)
#include "tst_pricelistreading.moc"
