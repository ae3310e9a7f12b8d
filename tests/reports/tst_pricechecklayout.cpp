#include "support/LayoutFixture.h"

#include <QTest>

#include <cmath>

using namespace LayoutFixture;

namespace {

// Finds a product's row by its code. Column x 1 and size 8 are part of the match because the same
// digits can also be a quantity, which stands at x 14. The first match wins; without one the
// caller gets a default-constructed item.
FixedWidthCanvas::Item codeItem(const FixedWidthCanvas& canvas, qint32 codigo)
{
    for (const auto& item : canvas.items()) {
        if (item.text == QString::number(codigo) && item.x == 1 && item.size == 8)
            return item;
    }
    return {};
}

} // namespace

class TestPriceCheckLayout : public QObject
{
    Q_OBJECT

private slots:
    void wholePage();
    void pageBreaks_data();
    void pageBreaks();
};

void TestPriceCheckLayout::wholePage()
{
    const QVector<dad_prod> prods{produto(3, 10, 1.5, QStringLiteral("ALFA")), produto(4, 0.5, 0),
                                  produto(5, 1, 0.00004, QStringLiteral("BETA"))};
    // The lines of product 4 come before those of product 3 here, yet each is expected under its
    // own product, so they must be matched by code and not by position.
    QuotationState s = state(QStringLiteral("C"), prods, descricoes(4, 2) + descricoes(3, 1));

    const FixedWidthCanvas canvas = print(s);

    const ReportHeaderTexts h = header();
    const QString line3 = QStringLiteral("00120/15      -      PREGÃO");
    const QStringList expected{
        line(1, 15, FixedWidthCanvas::centred(h.cidade, 15, 27), 1.0, h.cidade),
        line(1, 15, FixedWidthCanvas::centred(h.fornecedor, 15, 27), 1.7, h.fornecedor),
        line(1, 15, FixedWidthCanvas::centred(line3, 15, 27), 2.4, line3),
        line(1, 10, 1, 4, QStringLiteral("CÓD.")),
        line(1, 10, 3, 4, QStringLiteral("NOME DO PRODUTO")),
        line(1, 10, 9, 4, QStringLiteral("UNIDADE")),
        line(1, 10, 14, 4, QStringLiteral("QUANT.")),
        line(1, 10, 16.5, 4, QStringLiteral("VR unit.")),
        line(1, 10, 19, 4, QStringLiteral("VR total")),
        line(1, 10, 21.5, 4, QStringLiteral("MARCA")),
        line(1, 8, 1, 5, QStringLiteral("3")),
        line(1, 8, 3, 5, QStringLiteral("PRODUTO 3")),
        line(1, 8, 9, 5, QStringLiteral("UN")),
        line(1, 8, 14, 5, QStringLiteral("10")),
        line(1, 8, 16.5, 5, QStringLiteral("1,5000")),
        line(1, 8, 19, 5, QStringLiteral("15,00")),
        line(1, 8, 21.5, 5, QStringLiteral("ALFA")),
        line(1, 9, 3, 5.6, QStringLiteral("DESC 3.1")),
        // Not quoted: no price, total or brand, but its description lines.
        line(1, 8, 1, 6.1, QStringLiteral("4")),
        line(1, 8, 3, 6.1, QStringLiteral("PRODUTO 4")),
        line(1, 8, 9, 6.1, QStringLiteral("UN")),
        line(1, 8, 14, 6.1, QStringLiteral("0,5")),
        line(1, 9, 3, 6.7, QStringLiteral("DESC 4.1")),
        line(1, 9, 3, 7.3, QStringLiteral("DESC 4.2")),
        // Quoted below what four decimals show: still quoted.
        line(1, 8, 1, 7.8, QStringLiteral("5")),
        line(1, 8, 3, 7.8, QStringLiteral("PRODUTO 5")),
        line(1, 8, 9, 7.8, QStringLiteral("UN")),
        line(1, 8, 14, 7.8, QStringLiteral("1")),
        line(1, 8, 16.5, 7.8, QStringLiteral("0,0000")),
        line(1, 8, 19, 7.8, QStringLiteral("0,00")),
        line(1, 8, 21.5, 7.8, QStringLiteral("BETA")),
        line(1, 8, 25, 20, QStringLiteral("página   1")),
    };
    // The lists are compared in order, so printing the same texts at the same places in another
    // sequence fails too.
    QCOMPARE(describe(canvas.items()), expected);
    // Printing moves the state's own cursor and leaves it at the number of products.
    QCOMPARE(s.prod_atual, 3);
}

void TestPriceCheckLayout::pageBreaks_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("probeCode");
    QTest::addColumn<int>("probePage");
    QTest::addColumn<double>("probeY");
    QTest::addColumn<int>("pages");

    // The description lines, when any, belong to product 1.
    QTest::newRow("29th row at exactly 19.0 stays") << 29 << 0 << 29 << 1 << 19.0 << 1;
    // 5 + 29 * 0.5 = 19.5 lies past 19, so the row moves to the top of page 2.
    QTest::newRow("30th row opens page 2") << 30 << 0 << 30 << 2 << 5.0 << 2;
    // Rows 1 to 29 fill page 1 and rows 30 to 58 page 2, which leaves row 59 to open page 3.
    QTest::newRow("page 2 holds 29 rows too") << 59 << 0 << 59 << 3 << 5.0 << 3;
    // 5 + 27 * 0.5 + 0.6 = 19.1, just past the limit that the 28th row would otherwise meet at
    // 18.5.
    QTest::newRow("one line pushes the 28th row over") << 28 << 1 << 28 << 2 << 5.0 << 2;
    QTest::newRow("one line moves the next row by 1.1") << 2 << 1 << 2 << 1 << 6.1 << 1;
}

void TestPriceCheckLayout::pageBreaks()
{
    QFETCH(int, rows);
    QFETCH(int, lineCount);
    QFETCH(int, probeCode);
    QFETCH(int, probePage);
    QFETCH(double, probeY);
    QFETCH(int, pages);

    // Every other product quoted: the break does not depend on it.
    QVector<dad_prod> prods = produtos(rows);
    // Products 1, 3, 5 and so on get a price. The probed last row is therefore priced in some
    // cases (29, 59) and not in others (28, 30, 2).
    for (qsizetype i = 0; i < prods.size(); i += 2)
        prods[i].valor = 2;
    QuotationState s = state(QStringLiteral("C"), prods, descricoes(1, lineCount));
    const FixedWidthCanvas canvas = print(s);

    const auto probe = codeItem(canvas, probeCode);
    QCOMPARE(probe.page, probePage);
    // Steps of 0.6 have no exact binary form, so y is compared with a tolerance.
    QVERIFY2(std::fabs(probe.y - probeY) < 1e-6, qPrintable(describe(probe)));
    QCOMPARE(canvas.pageCount(), pages);

    const ReportHeaderTexts h = header();
    for (int p = 1; p <= pages; ++p) {
        const QStringList items = describe(canvas.page(p));
        QVERIFY(items.contains(line(p, 15, FixedWidthCanvas::centred(h.cidade, 15, 27), 1.0, h.cidade)));
        QVERIFY(items.contains(line(p, 10, 21.5, 4, QStringLiteral("MARCA"))));
        // The number is padded to three places, which gives "página   1" for page 1.
        const QString number = line(p, 8, 25, 20, QStringLiteral("página %1").arg(p, 3));
        const QString mark = line(p, 8, 15, 20, QStringLiteral("=====     continua     ====="));
        QCOMPARE(items.count(number), 1);
        // Counted instead of looked up, so a mark printed twice fails as well; the last page must
        // have none.
        QCOMPARE(items.count(mark), p < pages ? 1 : 0);
        QCOMPARE(items.last(), number);
    }
}

QTEST_GUILESS_MAIN(TestPriceCheckLayout)
#include "tst_pricechecklayout.moc"
