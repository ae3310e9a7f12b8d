/*
 * Checks the layout print() gives a quotation state built with "P", and the texts of its total and
 * validation code. Unlike the "C" layout, it leaves out unquoted products and ends with a total,
 * followed by a block holding the code, underscores and a label. Rows start at y 5 and take 2.0
 * each, plus 0.6 per description line; the total follows the last row and the block stands 2.0
 * below the total. The flow cases follow these positions across page breaks, where a new page may
 * open with or without column headings.
 */
#include "support/LayoutFixture.h"

#include "reports/ProductFields.h"
#include "reports/ValidationCode.h"

#include <QTest>

#include <cmath>

using namespace LayoutFixture;

namespace {

const QString kTotalLabel = QStringLiteral("Valor total da proposta: R$ ");
const QString kUnderscores = QStringLiteral("______________________");
const QString kCodeLabel = QStringLiteral("Código de validação");
const QString kMark = QStringLiteral("=====     continua     =====");
// The fraction .75 makes a rounded code visible: it would end in 902 where kCode ends in 901.
constexpr double kSoma = 12345678901.75;
const QString kCode = QStringLiteral("12345678901");

QVector<dad_prod> quoted(int count)
{
    return produtos(count, 2);
}

// The x position depends on both text and size, so the size passed here must be the one the text
// is printed with.
QString centredLine(int page, int size, double y, const QString& text)
{
    return line(page, size, FixedWidthCanvas::centred(text, size, 27), y, text);
}

} // namespace

class TestProposalLayout : public QObject
{
    Q_OBJECT

private slots:
    void wholePage();
    void flow_data();
    void flow();
    void totalText_data();
    void totalText();
    void validationCode_data();
    void validationCode();
};

void TestProposalLayout::wholePage()
{
    const QVector<dad_prod> prods{produto(4, 0.5, 0), produto(3, 2.5, 1.23456, QStringLiteral("ALFA"))};
    QuotationState s = state(QStringLiteral("P"), prods, descricoes(4, 2) + descricoes(3, 1));
    // Both figures are set by hand, since print() is expected to show what the state holds; the
    // next test relies on the same.
    s.total_proposta = 3.08;
    s.soma_validacao = kSoma;

    const FixedWidthCanvas canvas = print(s);

    const ReportHeaderTexts h = header();
    const QString line3 = QStringLiteral("00120/15   -   PREGÃO");
    const QStringList expected{
        centredLine(1, 14, 1.0, h.cidade),
        centredLine(1, 14, 1.7, h.fornecedor),
        centredLine(1, 12, 2.4, line3),
        line(1, 10, 1, 4, QStringLiteral("CÓD.")),
        line(1, 10, 3, 4, QStringLiteral("NOME DO PRODUTO")),
        line(1, 10, 9, 4, QStringLiteral("UNIDADE")),
        line(1, 10, 14, 4, QStringLiteral("QUANT.")),
        line(1, 10, 16.5, 4, QStringLiteral("VR unit.")),
        line(1, 10, 19, 4, QStringLiteral("VR total")),
        line(1, 10, 21.5, 4, QStringLiteral("MARCA")),
        // Product 4 is not quoted: neither it nor its description lines take any room.
        line(1, 8, 1, 5, QStringLiteral("3")),
        line(1, 8, 2.5, 5, QStringLiteral("PRODUTO 3")),
        line(1, 8, 9, 5, QStringLiteral("UN")),
        line(1, 8, 14, 5, QStringLiteral("2,5")),
        line(1, 8, 16.5, 5, QStringLiteral("1,2346")),
        // 3.0864 cut to 3,08.
        line(1, 8, 19, 5, QStringLiteral("3,08")),
        line(1, 8, 21.5, 5, QStringLiteral("ALFA")),
        line(1, 9, 3, 6.1, QStringLiteral("DESC 3.1")),
        line(1, 13, 8, 7.6, kTotalLabel),
        line(1, 13, 14, 7.6, QStringLiteral("3,08")),
        centredLine(1, 14, 9.6, kCode),
        centredLine(1, 10, 9.6, kUnderscores),
        centredLine(1, 10, 10.2, kCodeLabel),
        line(1, 8, 25, 20, QStringLiteral("página   1")),
    };
    QCOMPARE(describe(canvas.items()), expected);
    QCOMPARE(canvas.pageCount(), 1);
    // The cursor ends at 2 although only one row was printed, because it also steps over unquoted
    // products.
    QCOMPARE(s.prod_atual, 2);
}

void TestProposalLayout::flow_data()
{
    QTest::addColumn<QVector<dad_prod>>("prods");
    QTest::addColumn<QVector<dad_tipop>>("tipop");
    // Header of each page: "A" with the column headings, "B" without.
    QTest::addColumn<QString>("headers");
    QTest::addColumn<int>("totalPage");
    QTest::addColumn<double>("totalY");
    QTest::addColumn<int>("blockPage");
    QTest::addColumn<double>("blockY");

    // Products 1 and 3 have no price, so two rows count: 5 + 2 * 2.0 puts the total at 9.
    QVector<dad_prod> mixed{produto(1), produto(2, 1, 3), produto(3), produto(4, 1, 3)};
    QVector<dad_prod> sevenThenUnquoted = quoted(7) + QVector<dad_prod>{produto(8), produto(9)};

    QTest::newRow("one row") << quoted(1) << QVector<dad_tipop>{} << "A" << 1 << 7.0 << 1 << 9.0;
    QTest::newRow("unquoted rows take no room") << mixed << QVector<dad_tipop>{} << "A" << 1 << 9.0 << 1 << 11.0;
    // 5 + 7 * 2.0 = 19 still takes the total, but the block would land at 21 and moves to the next
    // page.
    QTest::newRow("7 rows: total at 19, block under header B")
        << quoted(7) << QVector<dad_tipop>{} << "AB" << 1 << 19.0 << 2 << 5.0;
    // The extra line brings the end to 19.6, past the limit for the total, so the total and the
    // block move together. The total then stands at 6, not at 5 as a block moved alone does.
    QTest::newRow("last row ends above 19: total and block under header B")
        << quoted(7) << descricoes(7, 1) << "AB" << 2 << 6.0 << 2 << 8.0;
    // 5 + 6 * 2.0 + 0.6 = 17.6; the block at 19.6 is still accepted, so its limit lies lower on
    // the page than the one for the total.
    QTest::newRow("total at 17.6 keeps the block on its page")
        << quoted(6) << descricoes(6, 1) << "A" << 1 << 17.6 << 1 << 19.6;
    // The break is decided before the price is looked at: product 8 prints nothing but still opens
    // a page with headings, and the total starts right at 5.
    QTest::newRow("unquoted row after y 19 opens a page of its own")
        << sevenThenUnquoted << QVector<dad_tipop>{} << "AA" << 2 << 5.0 << 2 << 7.0;
    // The 8th row would start at 19. A row may not start there, though the total may, so the page
    // closes first.
    QTest::newRow("8th row opens page 2") << quoted(8) << QVector<dad_tipop>{} << "AA" << 2 << 7.0 << 2 << 9.0;
    // Both full pages hold seven rows, the second again ends at 19, and only the block is left for
    // page 3.
    QTest::newRow("14 rows: block on page 3") << quoted(14) << QVector<dad_tipop>{} << "AAB" << 2 << 19.0 << 3 << 5.0;
}

void TestProposalLayout::flow()
{
    QFETCH(QVector<dad_prod>, prods);
    QFETCH(QVector<dad_tipop>, tipop);
    QFETCH(QString, headers);
    QFETCH(int, totalPage);
    QFETCH(double, totalY);
    QFETCH(int, blockPage);
    QFETCH(double, blockY);

    QuotationState s = state(QStringLiteral("P"), prods, tipop);
    // The total stays 14 whatever the rows are, and 14,00 is expected in every case, so it must
    // come from the state and not be added up while printing.
    s.total_proposta = 14;
    s.soma_validacao = kSoma;
    const FixedWidthCanvas canvas = print(s);
    // One letter per page, so the length of the string is also the expected page count.
    const int pages = static_cast<int>(headers.size());
    QCOMPARE(canvas.pageCount(), pages);

    const QStringList all = describe(canvas.items());
    QVERIFY2(all.contains(line(totalPage, 13, 8, totalY, kTotalLabel)), qPrintable(all.join('\n')));
    QVERIFY(all.contains(line(totalPage, 13, 14, totalY, QStringLiteral("14,00"))));
    QVERIFY2(all.contains(centredLine(blockPage, 14, blockY, kCode)), qPrintable(all.join('\n')));
    QVERIFY(all.contains(centredLine(blockPage, 10, blockY, kUnderscores)));
    QVERIFY(all.contains(centredLine(blockPage, 10, blockY + 0.6, kCodeLabel)));
    QCOMPARE(all.last(), line(pages, 8, 25, 20, QStringLiteral("página %1").arg(pages, 3)));

    // Every quoted row once, never below the break line; no unquoted row.
    for (const dad_prod& p : prods) {
        // Size 8 at x 1 picks out the code column, so quantities and page numbers with the same
        // digits are not counted.
        int printed = 0;
        for (const auto& item : canvas.items()) {
            if (item.size == 8 && item.x == 1 && item.text == QString::number(p.codigo)) {
                ++printed;
                // With rows at 5, 7, 9 and so on, the last one on a full page starts at 17.
                QVERIFY(item.y <= 18 + 1e-9);
            }
        }
        QCOMPARE(printed, p.valor > 0 ? 1 : 0);
    }

    const ReportHeaderTexts h = header();
    for (int p = 1; p <= pages; ++p) {
        const QStringList items = describe(canvas.page(p));
        const bool a = headers.at(p - 1) == QLatin1Char('A');
        QVERIFY(items.contains(centredLine(p, a ? 14 : 16, 1.0, h.cidade)));
        QVERIFY(items.contains(centredLine(p, 14, 1.7, h.fornecedor)));
        QCOMPARE(items.contains(line(p, 10, 1, 4, QStringLiteral("CÓD."))), a);
        QCOMPARE(items.contains(line(p, 10, 21.5, 4, QStringLiteral("MARCA"))), a);
        // From here on headers.at(p) is the header of the following page, an index that does not
        // exist for the last page.
        if (p == pages)
            continue;
        // A page closed between rows has its footer at 19; one closed for the total or the block at 20.
        const double footerY = headers.at(p) == QLatin1Char('A') ? 19 : 20;
        QCOMPARE(items.count(line(p, 8, 15, footerY, kMark)), 1);
        QCOMPARE(items.count(line(p, 8, 25, footerY, QStringLiteral("página %1").arg(p, 3))), 1);
    }
}

void TestProposalLayout::totalText_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("cut, not rounded") << 0.99 << "0,99";
    // Cutting keeps 1.234,56 where rounding to two decimals would give 1.234,57.
    QTest::newRow("grouped") << 1234.5678 << "1.234,56";
    // Rounded at four decimals first: the mask's own rounding can carry into the units.
    QTest::newRow("four-decimal rounding carries") << 3.99999 << "4,00";
    QTest::newRow("10^15 written out") << 1e15 << "1.000.000.000.000.000,00";
    // Doubles of this size are 0.25 apart, so the quarter is held exactly and must survive into
    // the text.
    QTest::newRow("10^15 with its quarter") << 1500000000000000.25 << "1.500.000.000.000.000,25";
    // Doubles are 16 apart here: the literal ending in 678 is stored as ...680, and that stored
    // value is what gets written out.
    QTest::newRow("18 digits") << 123456789012345678.0 << "123.456.789.012.345.680,00";
}

void TestProposalLayout::totalText()
{
    QFETCH(double, total);
    QFETCH(QString, expected);

    QCOMPARE(textoTotalProposta(total), expected);
    // And on paper, beside its label.
    QuotationState s = state(QStringLiteral("P"), quoted(1));
    s.total_proposta = total;
    const FixedWidthCanvas canvas = print(s);
    // One quoted row without description lines puts the total at 5 + 2.0 = 7.
    QVERIFY(describe(canvas.items()).contains(line(1, 13, 14, 7, expected)));
}

void TestProposalLayout::validationCode_data()
{
    QTest::addColumn<double>("soma");
    QTest::addColumn<QString>("expected");

    QTest::newRow("11 digits") << 12345678901.0 << "12345678901";
    QTest::newRow("fraction dropped, not rounded") << 12345678901.999 << "12345678901";
    QTest::newRow("base plus 21.5") << 10000000000.0 + 21.5 << "10000000021";
    // The literal 2^53 + 1 has no double of its own and becomes 9007199254740992; times 4 that is
    // the expected 36028797018963968.
    QTest::newRow("past 32 bits and 2^53") << 9007199254740993.0 * 4 << "36028797018963968";
    // Too large for a 64-bit integer, so a conversion through qint64 could not produce this text.
    QTest::newRow("past 64 bits") << 1e20 << "100000000000000000000";
    QTest::newRow("no sign") << -12345678901.5 << "12345678901";
    QTest::newRow("below one") << 0.75 << "0";
}

void TestProposalLayout::validationCode()
{
    QFETCH(double, soma);
    QFETCH(QString, expected);
    QCOMPARE(codigoValidacao(soma), expected);
}

QTEST_GUILESS_MAIN(TestProposalLayout)
#include "tst_proposallayout.moc"
