/*
 * Prints the product listing, report kind L, onto a FixedWidthCanvas that records the texts with
 * their page, size and position, and compares them with positions worked out by hand. The helpers
 * of LayoutFixture build the QuotationState, run the print and turn items into comparable strings.
 * wholePage pins down one small page in full, pageBreaks the arithmetic of rows and description
 * lines over pages, and rowTexts the number formats of a row. Rows begin at y 6.0 cm and go down
 * in steps of 0.6.
 */
#include "support/LayoutFixture.h"

#include <QTest>

#include <cmath>

using namespace LayoutFixture;

namespace {

// The code column of a product row: x 1 at size 9.
FixedWidthCanvas::Item codeItem(const FixedWidthCanvas& canvas, qint32 codigo)
{
    for (const auto& item : canvas.items()) {
        // The text alone would not do: with code 1 and quantity 1 the same text stands in two
        // columns, so column and size must match too. The exact comparison of x works because 1
        // has an exact double.
        if (item.text == QString::number(codigo) && item.x == 1 && item.size == 9)
            return item;
    }
    // No such row gives a default item, so callers must compare its page or position to notice.
    return {};
}

} // namespace

class TestListingLayout : public QObject
{
    Q_OBJECT

private slots:
    void wholePage();
    void pageBreaks_data();
    void pageBreaks();
    void emptyListing();
    void rowTexts_data();
    void rowTexts();
};

void TestListingLayout::wholePage()
{
    QVector<dad_prod> prods{produto(7, 2.25, 1234.5), produto(8, 1, 0)};
    prods[0].marca = QStringLiteral("ALFA");
    // Code 99 belongs to no product, so its description must not appear below. Neither must the
    // brand set on product 7, which this report does not print.
    QVector<dad_tipop> tipop = descricoes(7, 2) + descricoes(99, 1);
    QuotationState s = state(QStringLiteral("L"), prods, tipop);

    const FixedWidthCanvas canvas = print(s);

    const ReportHeaderTexts h = header();
    const QString line3 = QStringLiteral("00120/15   -   PREGÃO");
    // The order counts as well as the content: this is the sequence of printing, with the
    // description lines straight after their row.
    const QStringList expected{
        line(1, 14, FixedWidthCanvas::centred(h.cidade, 14, 21), 1.0, h.cidade),
        line(1, 14, FixedWidthCanvas::centred(h.fornecedor, 14, 21), 1.6, h.fornecedor),
        line(1, 12, FixedWidthCanvas::centred(line3, 12, 21), 2.4, line3),
        line(1, 10, 1, 4, QStringLiteral("CÓD.")),
        line(1, 10, 3, 4, QStringLiteral("NOME DO PRODUTO")),
        line(1, 10, 10, 4, QStringLiteral("UNIDADE")),
        line(1, 10, 14, 4, QStringLiteral("QUANT.")),
        line(1, 10, 16, 4, QStringLiteral("VALOR UNIT.")),
        line(1, 10, 18.5, 4, QStringLiteral("VALOR TOTAL")),
        line(1, 9, 1, 6, QStringLiteral("7")),
        line(1, 9, 3, 6, QStringLiteral("PRODUTO 7")),
        line(1, 9, 10, 6, QStringLiteral("UN")),
        line(1, 9, 14, 6, QStringLiteral("2,25")),
        line(1, 9, 16, 6, QStringLiteral("1.234,50")),
        // 2777.625 cut, not rounded, to two decimals.
        line(1, 8, 18.5, 6, QStringLiteral("2.777,62")),
        line(1, 9, 3, 6.6, QStringLiteral("DESC 7.1")),
        line(1, 9, 3, 7.2, QStringLiteral("DESC 7.2")),
        // Two description lines: the next row stands 0.6 × 3 below the first.
        line(1, 9, 1, 7.8, QStringLiteral("8")),
        line(1, 9, 3, 7.8, QStringLiteral("PRODUTO 8")),
        line(1, 9, 10, 7.8, QStringLiteral("UN")),
        line(1, 9, 14, 7.8, QStringLiteral("1")),
        line(1, 9, 16, 7.8, QStringLiteral("0,00")),
        line(1, 8, 18.5, 7.8, QStringLiteral("0,00")),
        line(1, 8, 18, 27, QStringLiteral("página   1")),
    };
    QCOMPARE(describe(canvas.items()), expected);
    QCOMPARE(canvas.pageCount(), 1);
    QCOMPARE(s.prod_atual, 2);
}

void TestListingLayout::pageBreaks_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("linesCode");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("probeCode");
    QTest::addColumn<int>("probePage");
    QTest::addColumn<double>("probeY");
    QTest::addColumn<int>("pages");

    // Without description lines row n stands at 6.0 + 0.6 × (n - 1), so row 32 is at 6.0 + 18.6 =
    // 24.6. Row 33 would be at 25.2 and opens page 2 instead.
    QTest::newRow("32 rows fill page 1") << 32 << 0 << 0 << 32 << 1 << 24.6 << 1;
    QTest::newRow("33rd row opens page 2") << 33 << 0 << 0 << 33 << 2 << 6.0 << 2;
    QTest::newRow("page 2 holds 32 rows too") << 65 << 0 << 0 << 65 << 3 << 6.0 << 3;
    // The two lines under row 1 move the later rows down 1.2: row 30 comes to 6.0 + 17.4 + 1.2 =
    // 24.6 and stays, row 31 would come to 25.2 and moves on.
    QTest::newRow("two lines push the last row over") << 31 << 1 << 2 << 31 << 2 << 6.0 << 2;
    QTest::newRow("two lines, row before still fits") << 31 << 1 << 2 << 30 << 1 << 24.6 << 2;
    // Row 32 at 24.6 keeps three of its lines (25.2 to 26.4); the other two open page 2 at 6.0.
    QTest::newRow("lines past the last line position go on") << 33 << 32 << 5 << 33 << 2 << 7.2 << 2;
    // Row 2 is at 6.6 and its lines at 7.2, 7.8, 8.4 and 9.0, so row 3 follows at 9.6.
    QTest::newRow("4 description lines take 3.0") << 3 << 2 << 4 << 3 << 1 << 9.6 << 1;
}

void TestListingLayout::pageBreaks()
{
    QFETCH(int, rows);
    QFETCH(int, linesCode);
    QFETCH(int, lineCount);
    QFETCH(int, probeCode);
    QFETCH(int, probePage);
    QFETCH(double, probeY);
    QFETCH(int, pages);

    QuotationState s = state(QStringLiteral("L"), produtos(rows), descricoes(linesCode, lineCount));
    const FixedWidthCanvas canvas = print(s);

    const auto probe = codeItem(canvas, probeCode);
    QCOMPARE(probe.page, probePage);
    // 0.6 has no exact binary form, so the same position reached by different sums can differ in
    // its last digits.
    QVERIFY2(std::fabs(probe.y - probeY) < 1e-6, qPrintable(describe(probe)));
    QCOMPARE(canvas.pageCount(), pages);
    QCOMPARE(s.prod_atual, rows);

    // A product's description lines follow its row 0.6 apart down to 26.4, then go on from the
    // first row position of the next page.
    if (lineCount > 0) {
        const auto owner = codeItem(canvas, linesCode);
        int page = owner.page;
        double y = owner.y;
        for (int n = 1; n <= lineCount; ++n) {
            y += 0.6;
            // The margin keeps a line at 26.4 on this page when the sum lands a hair above it.
            if (y > 26.4 + 1e-6) {
                ++page;
                y = 6.0;
            }
            const auto item = canvas.find(QStringLiteral("DESC %1.%2").arg(linesCode).arg(n));
            QCOMPARE(item.page, page);
            QVERIFY2(std::fabs(item.y - y) < 1e-6, qPrintable(describe(item)));
        }
    }

    // Each page has its header; the pages closed by a break carry the mark and their own number,
    // the last page only its number.
    const ReportHeaderTexts h = header();
    for (int p = 1; p <= pages; ++p) {
        const QStringList items = describe(canvas.page(p));
        QVERIFY(items.contains(line(p, 14, FixedWidthCanvas::centred(h.cidade, 14, 21), 1.0, h.cidade)));
        QVERIFY(items.contains(line(p, 10, 18.5, 4, QStringLiteral("VALOR TOTAL"))));
        // The number is padded to three places, so page 1 has three blanks after the word: one
        // from the text, two from the padding.
        const QString number = line(p, 8, 18, 27, QStringLiteral("página %1").arg(p, 3));
        const QString mark = line(p, 8, 10, 27, QStringLiteral("=====     continua     ====="));
        QCOMPARE(items.count(number), 1);
        QCOMPARE(items.count(mark), p < pages ? 1 : 0);
        // The number is the last text on a page, so the mark has to be printed before it.
        QCOMPARE(items.last(), number);
    }
}

void TestListingLayout::emptyListing()
{
    QuotationState s = state(QStringLiteral("L"), {});
    const FixedWidthCanvas canvas = print(s);
    // Without a row neither the header nor the step to page 1 happens; the closing footer still
    // prints, with the page number at 0.
    QCOMPARE(describe(canvas.items()), QStringList{line(1, 8, 18, 27, QStringLiteral("página   0"))});
    QCOMPARE(canvas.pageCount(), 1);
}

void TestListingLayout::rowTexts_data()
{
    QTest::addColumn<double>("quant");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("quantText");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<QString>("totalText");

    // 0.5 × 1.9999 is 0.99995. Rounding to four decimals first gives 1.0000, and the cut to two
    // leaves 1,00; cutting straight away would give 0,99.
    QTest::newRow("rounded to four decimals before the cut") << 0.5 << 1.9999 << "0,5"
                                                             << "1,9999"
                                                             << "1,00";
    QTest::newRow("no price") << 3.0 << 0.0 << "3"
                              << "0,00"
                              << "0,00";
    QTest::newRow("thousands grouped") << 1500.0 << 1234.5 << "1.500"
                                       << "1.234,50"
                                       << "1.851.750,00";
    // The unit price shows two to four decimals, while the total is cut to two: 0.1235 becomes
    // 0,12.
    QTest::newRow("unit price to four decimals at most") << 1.0 << 0.123456 << "1"
                                                         << "0,1235"
                                                         << "0,12";
    QTest::newRow("quantity to three decimals at most") << 2.0005 << 1.0 << "2,001"
                                                        << "1,00"
                                                        << "2,00";
    // 0.12999 rounds to 0,13 at four decimals, and the cut keeps 0,13.
    QTest::newRow("cut after rounding up") << 1.0 << 0.12999 << "1"
                                           << "0,13"
                                           << "0,13";
    // Large totals must keep their digits and grouping rather than turn to exponent form.
    QTest::newRow("line total of 10^15 written out") << 1e9 << 1e6 << "1.000.000.000"
                                                     << "1.000.000,00"
                                                     << "1.000.000.000.000.000,00";
}

void TestListingLayout::rowTexts()
{
    QFETCH(double, quant);
    QFETCH(double, valor);
    QFETCH(QString, quantText);
    QFETCH(QString, unitText);
    QFETCH(QString, totalText);

    QuotationState s = state(QStringLiteral("L"), {produto(5, quant, valor)});
    const FixedWidthCanvas canvas = print(s);
    // The single row is at 6.0 on page 1, so picking by height leaves out the header and the
    // footer.
    const QStringList row = describe(atY(canvas, 1, 6.0));
    const QStringList expected{
        line(1, 9, 1, 6, QStringLiteral("5")),
        line(1, 9, 3, 6, QStringLiteral("PRODUTO 5")),
        line(1, 9, 10, 6, QStringLiteral("UN")),
        line(1, 9, 14, 6, quantText),
        line(1, 9, 16, 6, unitText),
        line(1, 8, 18.5, 6, totalText),
    };
    QCOMPARE(row, expected);
}

QTEST_GUILESS_MAIN(TestListingLayout)
#include "tst_listinglayout.moc"
