/*
 * Checks the sums behind a proposal: what one line adds, how that can differ from the amount
 * printed on its row, the total and validation code of a whole table, and whether a table has a
 * priced row at all. A line adds quantity times price, cut to two decimals. The code is the base
 * plus each product code times its price, without the quantity, and loses its fraction only at the
 * end. The tables of rows become states through loaded(), and amounts are compared as text through
 * exact().
 */
#include "products/QuotationState.h"
#include "reports/ProductFields.h"
#include "reports/ProposalTotals.h"
#include "reports/ValidationCode.h"

#include <QTest>

#include <cmath>

namespace {

// The base the hand-checked codes below were worked out with; the build's own base may differ.
constexpr qint64 kBase = Q_INT64_C(73915046282);

struct Row
{
    qint32 codigo;
    double quant;
    double valor;
};

// Keeps the order of the rows and sets qt_prod to match the table, since the tests compare the
// final cursor with that count.
QuotationState loaded(const QList<Row>& rows)
{
    QuotationState state;
    for (const Row& r : rows) {
        dad_prod p;
        p.codigo = r.codigo;
        p.quant = r.quant;
        p.valor = r.valor;
        state.mat_prod.append(p);
    }
    state.qt_prod = qint32(state.mat_prod.size());
    return state;
}

// Every bit counts here: QCOMPARE on doubles would let the last digits go.
QString exact(double x)
{
    // Seventeen significant digits are enough to give any two different finite doubles different
    // texts.
    return QString::number(x, 'g', 17);
}

} // namespace

// The macro specialises a template of Qt's, so it has to stand at global scope, outside the
// unnamed namespace that holds Row.
Q_DECLARE_METATYPE(QList<Row>)

class TestProposalTotals : public QObject
{
    Q_OBJECT

private slots:
    void lineTotal_data();
    void lineTotal();
    void printedRowAgainstAddedTotal_data();
    void printedRowAgainstAddedTotal();
    void totals_data();
    void totals();
    void quotedTest_data();
    void quotedTest();
};

void TestProposalTotals::lineTotal_data()
{
    QTest::addColumn<double>("quant");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("added");

    // 1500 * 12.5 is exact and has no decimals to cut, so it comes back unchanged.
    QTest::newRow("whole amount") << 1500.0 << 12.5 << 18750.0;
    QTest::newRow("one decimal") << 3.0 << 0.5 << 1.5;
    // Fifteen significant digits first: 12345678901234.5678 is written 12345678901234,6.
    QTest::newRow("rounded to 15 digits before the cut") << 1.0 << 12345678901234.5678 << 12345678901234.6;
    // The general form would write 1,2345678905E15 and the cut would leave 1,23.
    QTest::newRow("10^15 and over, every digit") << 1000000.0 << 1234567890.5 << 1234567890500000.0;
    QTest::newRow("exactly 10^15") << 1000.0 << 1e12 << 1e15;
    // 9E-6 in the general form: positionally 0,000009, cut to 0,00.
    QTest::newRow("below 10^-5 cut to 0") << 0.003 << 0.003 << 0.0;
    // The product overflows to infinity, which must not spoil the total, so the line counts as 0.
    QTest::newRow("not a number adds 0") << 1e308 << 10.0 << 0.0;
}

void TestProposalTotals::lineTotal()
{
    QFETCH(double, quant);
    QFETCH(double, valor);
    QFETCH(double, added);
    QCOMPARE(exact(proposalLineTotal(quant, valor)), exact(added));
}

// The printed row rounds to four decimals before its cut; the total does not round at all.
void TestProposalTotals::printedRowAgainstAddedTotal_data()
{
    QTest::addColumn<double>("quant");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<double>("added");

    // 3.998 is cut to 3.99 on both sides; rounding to two decimals would give 4.00.
    QTest::newRow("2 x 1.999") << 2.0 << 1.999 << "3,99" << 3.99;
    QTest::newRow("3 x 3.335") << 3.0 << 3.335 << "10,00" << 10.0;
    // 0.99995 becomes 1.0000 at four decimals and prints as 1,00, while the added amount is cut
    // straight to 0.99. The printed rows can therefore add up to more than the total.
    QTest::newRow("0.5 x 1.9999") << 0.5 << 1.9999 << "1,00" << 0.99;
}

void TestProposalTotals::printedRowAgainstAddedTotal()
{
    QFETCH(double, quant);
    QFETCH(double, valor);
    QFETCH(QString, printed);
    QFETCH(double, added);

    dad_prod row;
    row.quant = quant;
    row.valor = valor;
    QCOMPARE(textoTotalLinha(row), printed);
    QCOMPARE(exact(proposalLineTotal(quant, valor)), exact(added));
}

void TestProposalTotals::totals_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("code");

    // Without a price the quantity of 10 adds nothing, and the code is the bare base.
    QTest::newRow("nothing quoted") << QList<Row>{{5, 10, 0}} << 0.0 << QString::number(kBase);
    // 5 * 1.5 + 7 * 2 = 21.5, and the half is dropped. The quantity of 100 on the unpriced row has
    // no effect.
    QTest::newRow("codes 5 and 7 at 1.5 and 2")
        << QList<Row>{{5, 1, 1.5}, {9, 100, 0}, {7, 1, 2}} << 3.5 << QString::number(kBase + 21);
    // The total is written as a sum because exact() would notice if 14.98 were a neighbouring
    // double. For the code, uncut prices count: 1.999 + 2 * 3.335 + 3 * 1.9999 = 14.6687, which
    // adds 14.
    QTest::newRow("each line cut before it is added") << QList<Row>{{1, 2, 1.999}, {2, 3, 3.335}, {3, 0.5, 1.9999}}
                                                      << 3.99 + 10.0 + 0.99 << QString::number(kBase + 14);
    // -4 * 2.5 + 3 * 1 = -7 lowers the code, while the total still grows by both lines.
    QTest::newRow("negative code subtracts")
        << QList<Row>{{-4, 1, 2.5}, {3, 1, 1}} << 3.5 << QString::number(kBase - 7);
    // The exact sum is 137386673979; plain double arithmetic ends 0.000015 below it and gives ...978.
    QTest::newRow("extended precision reaches the whole number")
        << QList<Row>{{269361, 1, 82992.3145}, {605497, 1, 67905.7615}} << 82992.31 + 67905.76
        << QStringLiteral("137386673979");
    // The exact sum is 225703685206, which plain double arithmetic gives; extended precision ends
    // 0.00003 below it.
    QTest::newRow("extended precision stays below the whole number")
        << QList<Row>{{995189, 1, 98412.43}, {720187, 1, 74771.79}} << 98412.43 + 74771.79
        << QStringLiteral("225703685205");
}

void TestProposalTotals::totals()
{
    QFETCH(QList<Row>, rows);
    QFETCH(double, total);
    QFETCH(QString, code);

    QuotationState state = loaded(rows);
    // Left-over values from an earlier run: both fields must be started afresh, not added to.
    state.total_proposta = 99;
    state.soma_validacao = 99;
    computeProposalTotals(state, kBase);
    QCOMPARE(exact(state.total_proposta), exact(total));
    QCOMPARE(codigoValidacao(state.soma_validacao), code);
    QCOMPARE(state.prod_atual, state.qt_prod);
}

void TestProposalTotals::quotedTest_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<bool>("quoted");

    QTest::newRow("empty table") << QList<Row>{} << false;
    QTest::newRow("no price") << QList<Row>{{1, 1, 0}, {2, 1, 0}} << false;
    // A price of 0.0001 would show as 0,00 at two decimals but still counts as quoted.
    QTest::newRow("last row priced") << QList<Row>{{1, 1, 0}, {2, 1, 0.0001}} << true;
    QTest::newRow("first row priced") << QList<Row>{{1, 1, 3}, {2, 1, 0}} << true;
}

void TestProposalTotals::quotedTest()
{
    QFETCH(QList<Row>, rows);
    QFETCH(bool, quoted);

    QuotationState state = loaded(rows);
    QCOMPARE(hasQuotedProduct(state), quoted);
    // The cursor ends at qt_prod even when the first row already settles the answer, and for an
    // empty table as well.
    QCOMPARE(state.prod_atual, state.qt_prod);
}

QTEST_GUILESS_MAIN(TestProposalTotals)
#include "tst_proposaltotals.moc"
