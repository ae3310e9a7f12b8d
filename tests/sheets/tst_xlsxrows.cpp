#include "sheets/SheetFormats.h"
#include "sheets/ZipArchive.h"
#include "support/ExportSamples.h"

#include <QRegularExpression>
#include <QTest>

namespace {

ExportRow product(qint32 codigo, const QString& nome, double quant, double valor, const QString& marca,
                  const QString& descricao)
{
    ExportRow row;
    row.codigo = codigo;
    row.nome = nome;
    row.unidade = QStringLiteral("UN");
    row.quant = quant;
    row.valor = valor;
    row.marca = marca;
    row.total = std::trunc(quant * valor * 100) / 100;
    row.descricao = descricao;
    return row;
}

ExportSheet sheetOf(const QList<ExportRow>& rows)
{
    ExportSheet sheet;
    sheet.processo = QStringLiteral("45/2026");
    sheet.comprador = QStringLiteral("Câmara Municipal");
    sheet.rows = rows;
    return sheet;
}

// Each part of a package by name, in the package's order. The library stamps the time of writing
// into the document's properties: the two packages may be written a second apart.
QList<std::pair<QString, QByteArray>> parts(const QByteArray& package)
{
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
    QList<std::pair<QString, QByteArray>> out;
    ZipReader zip;
    if (!zip.open(package))
        return out;
    for (const QString& name : zip.names()) {
        QByteArray bytes = zip.read(name).value_or(QByteArray("unreadable"));
        if (name == QLatin1String("docProps/core.xml"))
            bytes = QString::fromUtf8(bytes).replace(stamp, QStringLiteral("(time)")).toUtf8();
        out.append({name, bytes});
    }
    return out;
}

} // namespace

// The xlsx rows and shared strings are written here beside the package libxlsxwriter writes: the
// same sheets written wholly through the library must come out the same, part for part and byte for
// byte, so that a new numbering of styles or strings, or another part name, in the library fails
// here and not in a supplier's file.
class TestXlsxRows : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheLibrary_data();
    void sameAsTheLibrary();
};

void TestXlsxRows::sameAsTheLibrary_data()
{
    QTest::addColumn<ExportSheet>("sheet");

    ExportSheet awkward = awkwardExport();
    QTest::newRow("awkward texts and numbers") << awkward;
    // Texts met again point at the strings already written.
    awkward.rows += awkwardExport().rows;
    QTest::newRow("texts repeated") << awkward;
    QTest::newRow("one product") << sheetOf(
        {product(1, QStringLiteral("LÁPIS"), 10, 0.5, QStringLiteral("FABER"), {})});
    QTest::newRow("row heights") << sheetOf(
        {product(1, QStringLiteral("A"), 1, 1, {}, QStringLiteral("um\ndois\ntrês\nquatro")),
         product(2, QStringLiteral("B"), 1, 1, {}, QString(200, QLatin1Char('x'))),
         product(3, QStringLiteral("C"), 1, 1, {}, QStringLiteral("\n"))});
    QTest::newRow("numbers at the edges")
        << sheetOf({product(-2147483647 - 1, QStringLiteral("A"), 1e15, 0.0001, {}, {}),
                    product(2147483647, QStringLiteral("B"), 0.001, 99999999999.9999, {}, {}),
                    product(7, QStringLiteral("C"), 1.0 / 3, 0.1 + 0.2, {}, {}),
                    product(8, QStringLiteral("D"), 123456789.123, 1e-4, {}, {})});
    QTest::newRow("blanks at the ends") << sheetOf(
        {product(1, QStringLiteral(" A"), 1, 1, QStringLiteral("B "), QStringLiteral("\tC")),
         product(2, QStringLiteral("x\n"), 1, 1, QStringLiteral("<&>\"'"), QStringLiteral("a  b"))});
    // Noncharacters go through the library whole, as control characters do.
    QTest::newRow("characters outside the basic plane")
        << sheetOf({product(1, QStringLiteral("😀 ção"), 1, 1, QStringLiteral("\uFFFD"), {})});
}

void TestXlsxRows::sameAsTheLibrary()
{
    QFETCH(ExportSheet, sheet);
    QString error;
    const std::optional<QByteArray> ours = writeXlsx(sheet, &error);
    QVERIFY2(ours, qPrintable(error));
    const std::optional<QByteArray> library = writeXlsxByLibrary(sheet, &error);
    QVERIFY2(library, qPrintable(error));
    // Our rows are packed at another level than the library's: the same package bytes would mean
    // the rows were not ours at all.
    QVERIFY(*ours != *library);

    const auto oursParts = parts(*ours);
    const auto libraryParts = parts(*library);
    QVERIFY(!libraryParts.isEmpty());
    QCOMPARE(oursParts.size(), libraryParts.size());
    for (qsizetype i = 0; i < libraryParts.size(); ++i) {
        QCOMPARE(oursParts.at(i).first, libraryParts.at(i).first);
        QCOMPARE(oursParts.at(i).second, libraryParts.at(i).second);
    }
}

QTEST_GUILESS_MAIN(TestXlsxRows)
#include "tst_xlsxrows.moc"
