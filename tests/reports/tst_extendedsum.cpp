#include "reports/ExtendedSum.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// The validation sum in integer arithmetic against what the x87 unit gives. Where long double has a
// 64-bit significand (x86), every case is also computed that way and the two must agree bit for
// bit; elsewhere only the cases worked out by hand run. VALIDATION_SUM_CASES sets how many random
// cases the differential test draws.
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool sameDouble(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool hasX87LongDouble()
{
    return std::numeric_limits<long double>::digits == 64;
}

double x87MultiplyAdd(qint32 codigo, double valor, double soma)
{
    const volatile long double p = static_cast<long double>(codigo) * static_cast<long double>(valor);
    return static_cast<double>(p + static_cast<long double>(soma));
}

double x87Add(qint64 base, double soma)
{
    return static_cast<double>(static_cast<long double>(base) + static_cast<long double>(soma));
}

qint64 caseCount()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariableIntValue("VALIDATION_SUM_CASES", &ok);
    return ok && n > 0 ? n : 300000;
}

// Draws the operands the way they occur and the ways they break: codes of the bids and the limits
// of qint32, prices with four decimals and any double at all, sums around 2^53 and 2^64 where the
// two roundings part, and values built to fall exactly halfway.
class CaseGenerator
{
public:
    explicit CaseGenerator(quint64 seed) : m_random(seed) {}

    qint32 codigo()
    {
        switch (m_random.bounded(8)) {
        case 0: {
            static constexpr qint32 limits[] = {
                std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 0, 1, -1, 999999, -999999};
            return limits[m_random.bounded(int(std::size(limits)))];
        }
        case 1:
            return qint32(m_random.generate());
        default:
            return m_random.bounded(-999999, 1000000);
        }
    }

    double valor()
    {
        switch (m_random.bounded(10)) {
        case 0:
            return anyFiniteDouble();
        case 1:
            // An odd 53-bit significand: its product with most codes needs more than 64 bits.
            return std::ldexp(double((m_random.generate64() >> 11) | 1), m_random.bounded(-60, 10));
        case 2:
            return m_random.generateDouble() * 1e6;
        default: {
            // 0.0001 to 99999999999.9999, as the price edit reads them.
            const quint64 tenThousandths = 1 + m_random.bounded(Q_UINT64_C(999999999999999));
            return double(tenThousandths) / 10000.0;
        }
        }
    }

    double soma()
    {
        switch (m_random.bounded(8)) {
        case 0:
            return 0;
        case 1:
            return anyFiniteDouble();
        case 2:
        case 3: {
            // A few units of the last place either side of 2^53, 2^54, 2^63, 2^64 or 2^65.
            static constexpr int powers[] = {53, 54, 63, 64, 65};
            const int k = powers[m_random.bounded(int(std::size(powers)))];
            const double step = std::ldexp(1.0, k - 52);
            const double s = std::ldexp(1.0, k) + step * m_random.bounded(-8, 9);
            return m_random.bounded(2) ? s : -s;
        }
        default:
            return double(m_random.bounded(Q_INT64_C(100000000000000))) / 10000.0 * (m_random.bounded(4) ? 1 : -1);
        }
    }

    qint64 base() { return m_random.bounded(2) ? 73915046282 : qint64(m_random.generate64()); }

    // A halfway case: a sum of 2^k and an odd number of half units of its 64-bit last place, give
    // or take one unit of the double's last place.
    void halfway(qint32& codigo, double& valor, double& soma)
    {
        const int k = m_random.bounded(53, 70);
        soma = std::ldexp(1.0, k) + std::ldexp(double(m_random.bounded(-4, 5)), k - 52);
        codigo = 2 * m_random.bounded(1, 2048) + 1;
        valor = std::ldexp(1.0, k - 64 - int(m_random.bounded(0, 3)));
    }

private:
    double anyFiniteDouble()
    {
        double d;
        do {
            d = std::bit_cast<double>(m_random.generate64());
        } while (!std::isfinite(d));
        return d;
    }

    QRandomGenerator64 m_random;
};

} // namespace

class TestExtendedSum : public QObject
{
    Q_OBJECT

private slots:
    void workedOutByHand_data();
    void workedOutByHand();
    void nonFiniteAsBefore_data();
    void nonFiniteAsBefore();
    void agreesWithTheX87Unit();
};

void TestExtendedSum::workedOutByHand_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("soma");
    QTest::addColumn<double>("expected");

    const double two53 = std::ldexp(1.0, 53);
    const double two64 = std::ldexp(1.0, 64);
    // 2^53 + 1 + 2^-11 rounds to 2^53 + 2 in one step; to 64 bits it is a tie that goes to
    // 2^53 + 1 (even there), which to double is a tie that goes to 2^53.
    QTest::newRow("double rounding down") << 1 << (1 + std::ldexp(1.0, -11)) << two53 << two53;
    // 2^53 + 3 - 2^-11 rounds to 2^53 + 2 in one step; to 64 bits it is a tie that goes up to
    // 2^53 + 3, which to double is a tie that goes up to 2^53 + 4.
    QTest::newRow("double rounding up") << 1 << (3 - std::ldexp(1.0, -11)) << two53 << (two53 + 4);
    // 2^64 + 1 is a tie at 64 bits (unit 2): to even, 2^64.
    QTest::newRow("tie at 64 bits to even") << 1 << 1.0 << two64 << two64;
    // (2^13 + 1) × (2^52 + 1) = 2^65 + 2^52 + 2^13 + 1 needs 66 bits: rounded to 64 first, it loses
    // the 1, and the sum with the rest of it is 0, not 1.
    QTest::newRow("product rounded before the sum")
        << 8193 << (std::ldexp(1.0, 52) + 1) << -(std::ldexp(1.0, 65) + std::ldexp(1.0, 52) + 8192) << 0.0;
    QTest::newRow("cancellation to +0") << 2 << 0.5 << -1.0 << 0.0;
    QTest::newRow("code 0 with a negative price") << 0 << -5.0 << -0.0 << -0.0;
    QTest::newRow("sum beyond double's range, then back") << 2 << 1e308 << -1e308 << 1e308;
    QTest::newRow("overflow to infinity") << 2 << 1e308 << 0.0 << kInf;
    QTest::newRow("subnormal result") << 1 << std::ldexp(1.0, -1074) << 0.0 << std::ldexp(1.0, -1074);
    QTest::newRow("the sample proposal") << 5 << 1.5 << 14.0 << 21.5;
}

void TestExtendedSum::workedOutByHand()
{
    QFETCH(int, codigo);
    QFETCH(double, valor);
    QFETCH(double, soma);
    QFETCH(double, expected);

    const double got = extendedMultiplyAdd(codigo, valor, soma);
    QVERIFY2(sameDouble(got, expected),
             qPrintable(QStringLiteral("%1 instead of %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestExtendedSum::nonFiniteAsBefore_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("soma");
    QTest::addColumn<double>("expected");

    QTest::newRow("infinite price") << 3 << kInf << 1.0 << kInf;
    QTest::newRow("infinite price, negative code") << -3 << kInf << 1.0 << -kInf;
    QTest::newRow("infinite price, code 0") << 0 << kInf << 1.0 << kNaN;
    QTest::newRow("NaN price") << 3 << kNaN << 1.0 << kNaN;
    QTest::newRow("infinite sum") << 3 << 2.0 << -kInf << -kInf;
    QTest::newRow("opposite infinities") << 3 << kInf << -kInf << kNaN;
    // The product is finite in 64 bits even where a double would overflow.
    QTest::newRow("huge product and infinite sum") << 2 << 1e308 << -kInf << -kInf;
}

void TestExtendedSum::nonFiniteAsBefore()
{
    QFETCH(int, codigo);
    QFETCH(double, valor);
    QFETCH(double, soma);
    QFETCH(double, expected);

    QVERIFY(sameDouble(extendedMultiplyAdd(codigo, valor, soma), expected));
    if (hasX87LongDouble())
        QVERIFY(sameDouble(x87MultiplyAdd(codigo, valor, soma), expected));
    QVERIFY(sameDouble(extendedAdd(73915046282, soma), std::isfinite(soma) ? 73915046282 + soma : soma));
}

void TestExtendedSum::agreesWithTheX87Unit()
{
    if (!hasX87LongDouble())
        QSKIP("long double has no 64-bit significand here: nothing to compare with");
    const quint64 seed = QRandomGenerator::global()->generate64();
    const qint64 cases = caseCount();
    qInfo("%lld cases, seed %llu", static_cast<long long>(cases), static_cast<unsigned long long>(seed));
    CaseGenerator draw(seed);
    qint64 mismatches = 0;
    for (qint64 i = 0; i < cases; ++i) {
        qint32 codigo = 0;
        double valor = 0;
        double soma = 0;
        if (i % 16 == 0) {
            draw.halfway(codigo, valor, soma);
        } else {
            codigo = draw.codigo();
            valor = draw.valor();
            soma = draw.soma();
        }
        const double expected = x87MultiplyAdd(codigo, valor, soma);
        const double got = extendedMultiplyAdd(codigo, valor, soma);
        if (!sameDouble(got, expected) && ++mismatches <= 5) {
            qWarning("codigo %d valor %a soma %a: %a instead of %a", codigo, valor, soma, got, expected);
        }
        const qint64 base = draw.base();
        if (!sameDouble(extendedAdd(base, soma), x87Add(base, soma)) && ++mismatches <= 5)
            qWarning("base %lld soma %a: %a instead of %a", static_cast<long long>(base), soma, extendedAdd(base, soma),
                     x87Add(base, soma));
    }
    QCOMPARE(mismatches, qint64(0));
}

QTEST_GUILESS_MAIN(TestExtendedSum)
#include "tst_extendedsum.moc"
