/*
 * Checks the index that finds the specification rows of a product code, against hand-written row
 * lists and against a plain scan of a big table. The data rows give a code and a row count to a
 * fresh index, whose answer must be the matching row numbers in ascending order. One further test
 * rebuilds the same index and then clears it, to show that nothing of an earlier table survives.
 * The random table comes from a fixed seed, so a failure repeats with the same rows.
 */
#include "products/SpecificationIndex.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// std::span has no operator==, which QCOMPARE needs, so the rows are copied into a vector.
QVector<qint32> asVector(std::span<const qint32> rows)
{
    return QVector<qint32>(rows.begin(), rows.end());
}

// Codes out of order, repeated, negative and at the ends of the range, as a buyer's file may hold.
const QVector<qint32> kCodes = {10, 11, 10, -5, 10, std::numeric_limits<qint32>::max(), 11, 0};

QVector<dad_espec> table()
{
    QVector<dad_espec> rows;
    for (const qint32 codigo : kCodes)
        rows.append(dad_espec{codigo, QString::number(codigo)});
    return rows;
}

} // namespace

class TestSpecificationIndex : public QObject
{
    Q_OBJECT

private slots:
    void rowsOf_data();
    void rowsOf();
    void rebuildReplacesAndClearEmpties();
    void bigTableMatchesScan_data();
    void bigTableMatchesScan();
};

void TestSpecificationIndex::rowsOf_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<qint32>("codigo");
    QTest::addColumn<QVector<qint32>>("rows");

    const qint32 all = qint32(kCodes.size());
    QTest::newRow("repeated code, in table order") << all << 10 << QVector<qint32>{0, 2, 4};
    QTest::newRow("code after others") << all << 11 << QVector<qint32>{1, 6};
    QTest::newRow("negative code") << all << -5 << QVector<qint32>{3};
    QTest::newRow("code 0") << all << 0 << QVector<qint32>{7};
    QTest::newRow("largest code") << all << std::numeric_limits<qint32>::max() << QVector<qint32>{5};
    QTest::newRow("code without lines") << all << 12 << QVector<qint32>{};
    // The first three codes are 10, 11, 10, so rows 0 and 2 match; row 4 also holds 10 but lies
    // past the count.
    QTest::newRow("only the counted rows") << 3 << 10 << QVector<qint32>{0, 2};
    // A count of 13 over 8 rows is held to the table: code 11 still gives rows 1 and 6.
    QTest::newRow("count past the table") << all + 5 << 11 << QVector<qint32>{1, 6};
    QTest::newRow("negative count") << -1 << 10 << QVector<qint32>{};
}

void TestSpecificationIndex::rowsOf()
{
    QFETCH(qint32, count);
    QFETCH(qint32, codigo);
    QFETCH(QVector<qint32>, rows);

    SpecificationIndex index;
    index.rebuild(table(), count);
    QCOMPARE(asVector(index.rowsOf(codigo)), rows);
}

void TestSpecificationIndex::rebuildReplacesAndClearEmpties()
{
    SpecificationIndex index;
    index.rebuild(table(), qint32(kCodes.size()));
    // Code 11 moves from rows 1 and 6 to row 0 and code 10 disappears, so a leftover of the first
    // build would show in one of the next two checks.
    index.rebuild({dad_espec{11, QStringLiteral("NOVA")}, dad_espec{7, QStringLiteral("OUTRA")}}, 2);
    QCOMPARE(asVector(index.rowsOf(11)), QVector<qint32>{0});
    QCOMPARE(asVector(index.rowsOf(10)), QVector<qint32>{});
    index.clear();
    QCOMPARE(asVector(index.rowsOf(11)), QVector<qint32>{});
}

// A big table out of order: every code, from any bits of the range, all small as most bids number
// their products, or a few around zero, gets exactly the rows a scan of the whole table finds, in
// table order.
void TestSpecificationIndex::bigTableMatchesScan_data()
{
    QTest::addColumn<bool>("wholeRange");
    QTest::addColumn<qint32>("lowest");
    QTest::newRow("codes from the whole range") << true << 0;
    QTest::newRow("small codes") << false << 0;
    QTest::newRow("small codes around zero") << false << -2500;
}

void TestSpecificationIndex::bigTableMatchesScan()
{
    QFETCH(bool, wholeRange);
    QFETCH(qint32, lowest);
    QRandomGenerator random(13);
    QVector<qint32> codes = {0, 1, 2};
    if (wholeRange)
        codes << -1 << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max();
    // With `lowest` at -2500 the drawn codes run from -2500 to 2499. The 30,000 rows below share
    // 600 pool entries, about 50 rows for each entry.
    while (codes.size() < 600)
        codes.append(wholeRange ? qint32(random.generate()) : lowest + qint32(random.bounded(5000)));
    QVector<dad_espec> rows;
    for (int i = 0; i < 30'000; ++i)
        rows.append(dad_espec{codes.at(random.bounded(int(codes.size()))), QString()});

    SpecificationIndex index;
    index.rebuild(rows, qint32(rows.size()));
    for (const qint32 codigo : std::as_const(codes)) {
        // The scan goes upwards, so its list is already in the order the index must give.
        QVector<qint32> scanned;
        for (qint32 i = 0; i < rows.size(); ++i) {
            if (rows.at(i).codigo == codigo)
                scanned.append(i);
        }
        QCOMPARE(asVector(index.rowsOf(codigo)), scanned);
    }
}

QTEST_GUILESS_MAIN(TestSpecificationIndex)
#include "tst_specificationindex.moc"
