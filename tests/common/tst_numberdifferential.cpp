// The fast number routines of the files' path against the exact ones they replace, on many random
// and boundary values: every text and every error position the same, every value the same bits.
#include "common/AnsiText.h"
#include "common/Conversions.h"
#include "support/ReferenceNumbers.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr quint32 kSeed = 20261215;

bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b) || (std::isnan(a) && std::isnan(b));
}

QString describe(double x)
{
    return QString::number(x, 'g', 17) +
           QStringLiteral(" (bits %1)").arg(std::bit_cast<quint64>(x), 16, 16, QLatin1Char('0'));
}

// Values whose rounding is hard: decimals that fall on or next to a half at the places written,
// tiny and huge magnitudes, and the neighbours of each.
QVector<double> boundaryValues()
{
    QVector<double> values = {0.0,
                              -0.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::epsilon(),
                              0.5,
                              0.05,
                              0.005,
                              0.0005,
                              0.00005,
                              1.0005,
                              9.9995,
                              99.9995,
                              999999.99995,
                              0.125,
                              2.675,
                              1.0 / 3,
                              2.0 / 3,
                              9007199254740993.0,
                              123456789012345678.0,
                              1e300,
                              1e-300};
    for (int p = -20; p <= 25; ++p) {
        const double power = std::pow(10.0, p);
        values << power << power * 9.999999999999999 << power * 0.5 << 5 * power;
    }
    const qsizetype count = values.size();
    for (qsizetype i = 0; i < count; ++i) {
        const double v = values.at(i);
        values << std::nextafter(v, 1e308) << std::nextafter(v, -1e308) << -v;
    }
    values << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::infinity()
           << -std::numeric_limits<double>::infinity();
    return values;
}

// Every kind of double the files and the screens give: any bit pattern, a price or quantity with up
// to six decimals (the halves at 3 and 4 places among them), and a neighbour of one.
double randomValue(QRandomGenerator& random)
{
    switch (random.bounded(4)) {
    case 0: {
        const double x = std::bit_cast<double>(random.generate64());
        return std::isnan(x) ? 0.0 : x;
    }
    case 1:
    case 2: {
        const double whole = double(random.bounded(quint64(1'000'000'000'000)));
        const double x = whole / std::pow(10.0, random.bounded(7)) * (random.bounded(2) ? 1 : -1);
        return random.bounded(2) ? x : std::nextafter(x, random.bounded(2) ? 1e308 : -1e308);
    }
    default:
        // Exact binary halves: a tie at every place up to the 18th significant digit.
        return double(random.bounded(quint32(1) << 30)) / double(quint64(1) << random.bounded(40));
    }
}

void checkFixed(double x, int largura, int casas)
{
    const QString expected = referenceNumFixo(x, largura, casas);
    const QString actual = num_fixo(x, largura, casas);
    if (actual != expected)
        QFAIL(qPrintable(QStringLiteral("num_fixo(%1, %2, %3): \"%4\", expected \"%5\"")
                             .arg(describe(x))
                             .arg(largura)
                             .arg(casas)
                             .arg(actual, expected)));
    QByteArray bytes = "x";
    appendFixed(bytes, x, casas);
    const QString unpadded = referenceNumFixo(x, 0, casas);
    if (bytes.mid(1) != unpadded.toLatin1())
        QFAIL(qPrintable(QStringLiteral("appendFixed(%1, %2): \"%3\", expected \"%4\"")
                             .arg(describe(x))
                             .arg(casas)
                             .arg(QString::fromLatin1(bytes.mid(1)), unpadded)));
}

void checkParse(const QByteArray& bytes)
{
    const QString text = fromAnsi(bytes);
    double expectedReal = -1;
    const int expectedRealAt = referenceLeNumero(text, expectedReal);
    double real = -2;
    double realFromBytes = -3;
    const int realAt = le_numero(text, real);
    const int realFromBytesAt = parseNumber(QByteArrayView(bytes), realFromBytes);
    if (realAt != expectedRealAt || !sameBits(real, expectedReal) || realFromBytesAt != expectedRealAt ||
        !sameBits(realFromBytes, expectedReal))
        QFAIL(qPrintable(QStringLiteral("real \"%1\": %2 at %3, bytes %4 at %5; expected %6 at %7")
                             .arg(text, describe(real))
                             .arg(realAt)
                             .arg(describe(realFromBytes))
                             .arg(realFromBytesAt)
                             .arg(describe(expectedReal))
                             .arg(expectedRealAt)));

    qint32 expectedWhole = -1;
    const int expectedWholeAt = referenceLeNumero(text, expectedWhole);
    qint32 whole = -2;
    qint32 wholeFromBytes = -3;
    const int wholeAt = le_numero(text, whole);
    const int wholeFromBytesAt = parseNumber(QByteArrayView(bytes), wholeFromBytes);
    if (wholeAt != expectedWholeAt || whole != expectedWhole || wholeFromBytesAt != expectedWholeAt ||
        wholeFromBytes != expectedWhole)
        QFAIL(qPrintable(QStringLiteral("integer \"%1\": %2 at %3, bytes %4 at %5; expected %6 at %7")
                             .arg(text)
                             .arg(whole)
                             .arg(wholeAt)
                             .arg(wholeFromBytes)
                             .arg(wholeFromBytesAt)
                             .arg(expectedWhole)
                             .arg(expectedWholeAt)));
}

// A short text of the characters a number reader looks at, and a few it must stop on: a
// Windows-1252 byte whose character is no digit, and byte 0x80 that reads as the euro sign.
QByteArray randomNumberText(QRandomGenerator& random)
{
    static const QByteArray alphabet = QByteArrayLiteral("0123456789012345678900000999  +-..eEexX$aAfFgG,\x80\xb9\xbd");
    QByteArray text(random.bounded(1, 24), Qt::Uninitialized);
    for (char& c : text)
        c = alphabet.at(random.bounded(alphabet.size()));
    return text;
}

} // namespace

class TestNumberDifferential : public QObject
{
    Q_OBJECT

private slots:
    void fixedBoundaryValues();
    void fixedRandomValues();
    void parseRandomTexts();
    void parseWrittenNumbers();
};

void TestNumberDifferential::fixedBoundaryValues()
{
    for (const double x : boundaryValues()) {
        for (const int casas : {-1, 0, 1, 2, 3, 4, 5, 8, 17, 18, 19, 25, 330}) {
            checkFixed(x, 0, casas);
            checkFixed(x, 12, casas);
            checkFixed(x, 300, casas);
            // The first difference is the one to read; the values after it only repeat it.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestNumberDifferential::fixedRandomValues()
{
    QRandomGenerator random(kSeed);
    for (int i = 0; i < 600'000; ++i) {
        // Quantities take 3 places and prices 4 in the working file; the screens 2.
        static constexpr int kPlaces[] = {0, 1, 2, 2, 3, 3, 4, 4, 6, 9};
        checkFixed(randomValue(random), int(random.bounded(12)), kPlaces[random.bounded(10)]);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestNumberDifferential::parseRandomTexts()
{
    QRandomGenerator random(kSeed + 1);
    for (int i = 0; i < 400'000 && !QTest::currentTestFailed(); ++i)
        checkParse(randomNumberText(random));
    for (const char* text : {"",
                             " ",
                             "-",
                             "+",
                             ".",
                             "e5",
                             "1e",
                             "1e+",
                             "2147483647",
                             "2147483648",
                             "-2147483648",
                             "-2147483649",
                             "$7FFFFFFF",
                             "0x80000000",
                             "-$80000000",
                             "1e400",
                             "-1e400",
                             "1e-400",
                             "0.0000000000000000000000000001e-330",
                             "123456789012345678901234567890"})
        checkParse(QByteArray(text));
}

// What the working file holds reads back as the exact reader reads it.
void TestNumberDifferential::parseWrittenNumbers()
{
    QRandomGenerator random(kSeed + 2);
    for (int i = 0; i < 300'000 && !QTest::currentTestFailed(); ++i) {
        QByteArray text;
        appendFixed(text, randomValue(random), int(random.bounded(7)));
        checkParse(text);
    }
}

QTEST_GUILESS_MAIN(TestNumberDifferential)
#include "tst_numberdifferential.moc"
