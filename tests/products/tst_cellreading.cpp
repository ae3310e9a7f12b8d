/*
 * Table-driven tests for reading one spreadsheet cell as a price, a product code or a brand. Rows
 * build a SheetCell of a given kind, and the test slot passes it to readPriceCell, readCodeCell or
 * readBrandCell. Price and brand readings carry a value and an error, and no row expects both to
 * be filled; a code reading is an optional without a message. Error messages are compared whole,
 * so rewording one in the reader means changing it here too.
 */
#include "products/CellReading.h"
#include "support/CellSamples.h"

#include <QTest>

class TestCellReading : public QObject
{
    Q_OBJECT

private slots:
    void priceCell_data();
    void priceCell();
    void codeCell_data();
    void codeCell();
    void brandCell_data();
    void brandCell();
};

void TestCellReading::priceCell_data()
{
    QTest::addColumn<SheetCell>("cell");
    QTest::addColumn<QString>("text");  // the text given to the price edit
    QTest::addColumn<QString>("error"); // empty: accepted

    const QString notNumber = QStringLiteral("o preço não é um número");
    const QString negative = QStringLiteral("o preço é negativo");
    const QString digits = QStringLiteral("o preço tem mais de 11 dígitos antes da vírgula");
    const QString decimals = QStringLiteral("o preço tem mais de 4 casas decimais");
    const QString ambiguous = QStringLiteral("preço ambíguo: escreva com vírgula (0,125) ou sem ponto (125)");
    // Both columns empty means no price was given, which is accepted. Zero further down is
    // different: it yields "0.0000".
    QTest::newRow("empty") << kEmpty << ""
                           << "";
    QTest::newRow("blank text") << text(QStringLiteral("   ")) << ""
                                << "";
    QTest::newRow("number") << number(12.5) << "12.5000"
                            << "";
    // Noise far beyond the fourth decimal is rounded away, while 0.12345 below is refused. The
    // decimals check therefore needs a tolerance instead of an exact comparison.
    QTest::newRow("formula's float noise") << number(13.200000000000001) << "13.2000"
                                           << "";
    QTest::newRow("four decimals") << number(0.3333) << "0.3333"
                                   << "";
    // The largest price accepted. Doubles near 1e11 lie about 0.000015 apart, so the stored value
    // is slightly off and must still print with its four decimals intact.
    QTest::newRow("eleven digits") << number(99999999999.9999) << "99999999999.9999"
                                   << "";
    QTest::newRow("twelve digits") << number(100000000000.0) << "" << digits;
    QTest::newRow("five decimals") << number(0.12345) << "" << decimals;
    QTest::newRow("zero") << number(0) << "0.0000"
                          << "";
    QTest::newRow("negative number") << number(-1) << "" << negative;
    // Infinity must be caught before the digit count, or it would be reported as too long instead
    // of as not a number.
    QTest::newRow("infinite") << number(qInf()) << "" << notNumber;
    // The kind decides, not the content: this cell holds a 1 and must not become a price of 1.
    QTest::newRow("boolean") << SheetCell{SheetCell::Kind::Boolean, 1, {}} << "" << notNumber;
    // Points are dropped as grouping, the comma becomes the decimal point and the decimals are
    // padded to four: 1.234,56 gives 1234.5600.
    QTest::newRow("grouped text") << text(QStringLiteral("1.234,56")) << "1234.5600"
                                  << "";
    QTest::newRow("plain text") << text(QStringLiteral(" 1234,56 ")) << "1234.5600"
                                << "";
    QTest::newRow("currency") << text(QStringLiteral("R$ 12,50")) << "12.5000"
                              << "";
    QTest::newRow("currency no blank") << text(QStringLiteral("R$12,5")) << "12.5000"
                                       << "";
    QTest::newRow("whole text") << text(QStringLiteral("7")) << "7.0000"
                                << "";
    // One "." with no decimal comma reads both ways ("0.125" is 125 to a Brazilian sheet and 0,125
    // to an English one): refused rather than guessed.
    QTest::newRow("one point, three digits") << text(QStringLiteral("1.234")) << "" << ambiguous;
    QTest::newRow("one point, fraction") << text(QStringLiteral("0.125")) << "" << ambiguous;
    QTest::newRow("one point, price") << text(QStringLiteral("12.990")) << "" << ambiguous;
    QTest::newRow("one point, one decimal") << text(QStringLiteral("2.5")) << "" << ambiguous;
    QTest::newRow("point first") << text(QStringLiteral(".5")) << "" << ambiguous;
    // Letters outrank the ambiguity: the text has one point and no comma, yet it is no number
    // under either reading.
    QTest::newRow("point and letters") << text(QStringLiteral("1.2a")) << "" << notNumber;
    // Two points can only be grouping, so no comma is needed to settle the meaning.
    QTest::newRow("two groups") << text(QStringLiteral("1.234.567")) << "1234567.0000"
                                << "";
    QTest::newRow("millions") << text(QStringLiteral("1.234.567,8")) << "1234567.8000"
                              << "";
    QTest::newRow("comma first") << text(QStringLiteral(",5")) << "0.5000"
                                 << "";
    // Twelve digits stand before the comma, but leading zeros do not count towards the limit of
    // 11.
    QTest::newRow("leading zeros") << text(QStringLiteral("000000000012,5")) << "12.5000"
                                   << "";
    QTest::newRow("point as decimal") << text(QStringLiteral("12.50")) << "" << ambiguous;
    // The last group has two digits, so the points cannot be grouping, and two of them cannot be a
    // decimal sign either.
    QTest::newRow("point in a comma's place") << text(QStringLiteral("1.234.56")) << "" << notNumber;
    QTest::newRow("bad grouping") << text(QStringLiteral("1.23,4")) << "" << notNumber;
    QTest::newRow("two commas") << text(QStringLiteral("1,2,3")) << "" << notNumber;
    QTest::newRow("letters") << text(QStringLiteral("doze")) << "" << notNumber;
    QTest::newRow("currency alone") << text(QStringLiteral("R$")) << "" << notNumber;
    // Exponent notation is refused as text, so a value too big for a double does not reach the
    // range checks.
    QTest::newRow("exponent") << text(QStringLiteral("1E400")) << "" << notNumber;
    QTest::newRow("negative text") << text(QStringLiteral("-5,00")) << "" << negative;
    // The sign is judged together with the amount: minus zero is zero, and the minus does not
    // reach the price edit.
    QTest::newRow("negative zero text") << text(QStringLiteral("-0,00")) << "0.0000"
                                        << "";
    QTest::newRow("twelve digits text") << text(QStringLiteral("123.456.789.012")) << "" << digits;
    QTest::newRow("five decimals text") << text(QStringLiteral("1,00001")) << "" << decimals;
}

void TestCellReading::priceCell()
{
    QFETCH(SheetCell, cell);
    QFETCH(QString, text);
    QFETCH(QString, error);
    const PriceReading reading = readPriceCell(cell);
    // The error is compared first, so a wrongly refused cell fails with its reason and not just
    // with an empty text.
    QCOMPARE(reading.error, error);
    QCOMPARE(reading.text, text);
}

void TestCellReading::codeCell_data()
{
    QTest::addColumn<SheetCell>("cell");
    QTest::addColumn<int>("code"); // -1: not a code
    QTest::newRow("number") << number(1001) << 1001;
    QTest::newRow("text") << text(QStringLiteral(" 1001 ")) << 1001;
    // A fraction is refused, not rounded, since rounding could select another product.
    QTest::newRow("fraction") << number(10.5) << -1;
    QTest::newRow("negative") << number(-3) << -1;
    // 3e9 exceeds the qint32 maximum of 2147483647. The range has to be checked before converting,
    // because an out-of-range double to integer conversion is undefined in C++.
    QTest::newRow("too large") << number(3e9) << -1;
    QTest::newRow("text fraction") << text(QStringLiteral("10,5")) << -1;
    QTest::newRow("words") << text(QStringLiteral("TOTAL")) << -1;
    QTest::newRow("empty") << kEmpty << -1;
}

void TestCellReading::codeCell()
{
    QFETCH(SheetCell, cell);
    QFETCH(int, code);
    const std::optional<qint32> read = readCodeCell(cell);
    // -1 can stand for "no code" because negative codes are refused, so no row needs it as a real
    // result.
    QCOMPARE(read.value_or(-1), code);
}

void TestCellReading::brandCell_data()
{
    QTest::addColumn<SheetCell>("cell");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("error");
    QTest::newRow("upper case") << text(QStringLiteral("  marca x ")) << "MARCA X"
                                << "";
    QTest::newRow("accents") << text(QStringLiteral("ação")) << "AÇÃO"
                             << "";
    // Commas and double quotes are removed silently, unlike the characters further down, which
    // cause a refusal.
    QTest::newRow("comma and quote left out") << text(QStringLiteral("a,b\"c")) << "ABC"
                                              << "";
    QTest::newRow("twenty") << text(QString(20, QLatin1Char('a'))) << QString(20, QLatin1Char('A')) << "";
    QTest::newRow("twenty one") << text(QString(21, QLatin1Char('a'))) << ""
                                << "a marca tem mais de 20 caracteres";
    // The length is measured after the removal: 21 characters go in, the comma is dropped and the
    // remaining 20 fit.
    QTest::newRow("twenty once the comma goes")
        << text(QString(20, QLatin1Char('a')) + QLatin1Char(',')) << QString(20, QLatin1Char('A')) << "";
    // A numeric cell is a valid brand and must print as a whole number, without decimals or an
    // exponent.
    QTest::newRow("number") << number(3000) << "3000"
                            << "";
    // The euro sign exists in Windows-1252 and passes; the check mark does not, and the message
    // must name that character.
    QTest::newRow("not Windows-1252") << text(QStringLiteral("MARCA €✓")) << ""
                                      << QStringLiteral("a marca tem o caractere \"✓\", que não pode ser gravado");
    // A line break can be encoded in Windows-1252, so an encoding check alone would let it
    // through; it needs its own refusal.
    QTest::newRow("line break") << text(QStringLiteral("A\nB")) << ""
                                << QStringLiteral("a marca tem o caractere \"\n\", que não pode ser gravado");
}

void TestCellReading::brandCell()
{
    QFETCH(SheetCell, cell);
    QFETCH(QString, brand);
    QFETCH(QString, error);
    const BrandReading reading = readBrandCell(cell);
    QCOMPARE(reading.error, error);
    QCOMPARE(reading.brand, brand);
}

QTEST_GUILESS_MAIN(TestCellReading)
#include "tst_cellreading.moc"
