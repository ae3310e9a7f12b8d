#include "support/LayoutFixture.h"
#include "support/PdfText.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace LayoutFixture;

// A product whose description is longer than a page: its lines go on over the next pages, each
// opened as a row break opens one, and none is printed over a footer or past the paper's edge.
namespace {

constexpr int kLines = 45;
const QString kMark = QStringLiteral("=====     continua     =====");

struct Geometry
{
    double lastLineY;
    double firstRowY;
    double footerY;
    double markX;
    PageOrientation orientation;
};

Geometry geometry(const QString& kind)
{
    if (kind == QLatin1String("L"))
        return {26.4, 6.0, 27, 10, PageOrientation::Portrait};
    if (kind == QLatin1String("C"))
        return {19.4, 5.0, 20, 15, PageOrientation::Landscape};
    // The footer between the proposal's rows stands at 19, the one of the last page at 20.
    return {18.4, 5.0, 19, 15, PageOrientation::Landscape};
}

// Product 1 with the long description, product 2 after it; both quoted, so the proposal prints them.
QuotationState longDescriptionState(const QString& kind)
{
    QuotationState s = state(kind, produtos(2, 2), descricoes(1, kLines));
    s.total_proposta = 4;
    s.soma_validacao = 12345678901.0;
    return s;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-6;
}

} // namespace

class TestLongDescriptions : public QObject
{
    Q_OBJECT

private slots:
    void linesContinueOnNextPage_data();
    void linesContinueOnNextPage();
    void pdfHoldsEveryLineOnThePaper_data();
    void pdfHoldsEveryLineOnThePaper();
};

void TestLongDescriptions::linesContinueOnNextPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("firstMoved");
    QTest::addColumn<int>("nextRowPage");
    QTest::addColumn<double>("nextRowY");
    QTest::addColumn<int>("pages");

    // Listing: row at 6.0, lines 6.6 to 26.4 (34 of them), the rest from 6.0 on page 2 to 12.0;
    // the next row 0.6 below the last line.
    QTest::newRow("listing") << "L" << 35 << 2 << 12.6 << 2;
    // Price check: row at 5.0, lines 5.6 to 19.4 (24), then 5.0 to 17.0; the next row 0.5 lower.
    QTest::newRow("price check") << "C" << 25 << 2 << 17.5 << 2;
    // Proposal: row at 5.0, lines 6.1 to 18.1 (21), then 23 lines from 5.0 to 18.2 on page 2 and
    // the last one on page 3 at 5.0; the next row 1.5 below it.
    QTest::newRow("proposal") << "P" << 22 << 3 << 6.5 << 3;
}

void TestLongDescriptions::linesContinueOnNextPage()
{
    QFETCH(QString, kind);
    QFETCH(int, firstMoved);
    QFETCH(int, nextRowPage);
    QFETCH(double, nextRowY);
    QFETCH(int, pages);
    const Geometry g = geometry(kind);

    QuotationState s = longDescriptionState(kind);
    const FixedWidthCanvas canvas = print(s);
    QCOMPARE(canvas.pageCount(), pages);

    FixedWidthCanvas::Item previous = canvas.find(QStringLiteral("PRODUTO 1"));
    int firstOnNewPage = 0;
    for (int n = 1; n <= kLines; ++n) {
        const QString text = QStringLiteral("DESC 1.%1").arg(n);
        const FixedWidthCanvas::Item item = canvas.find(text);
        QVERIFY2(item.page > 0, qPrintable(text));
        QVERIFY2(item.y <= g.lastLineY + 1e-6, qPrintable(describe(item)));
        if (n > 1 && item.page != previous.page) {
            QCOMPARE(item.page, previous.page + 1);
            QVERIFY2(near(item.y, g.firstRowY), qPrintable(describe(item)));
            if (firstOnNewPage == 0)
                firstOnNewPage = n;
        } else if (n > 1) {
            QVERIFY2(near(item.y, previous.y + 0.6), qPrintable(describe(item)));
        }
        previous = item;
    }
    QCOMPARE(firstOnNewPage, firstMoved);

    const FixedWidthCanvas::Item next = canvas.find(QStringLiteral("PRODUTO 2"));
    QCOMPARE(next.page, nextRowPage);
    QVERIFY2(near(next.y, nextRowY), qPrintable(describe(next)));

    // Every page closed inside the description carries its mark and its own number at the footer,
    // and every page opened for it has the header with the column headings.
    for (int p = 1; p < pages; ++p) {
        const QStringList items = describe(canvas.page(p));
        QVERIFY2(items.contains(line(p, 8, g.markX, g.footerY, kMark)), qPrintable(items.join('\n')));
        QCOMPARE(items.filter(QStringLiteral("página %1").arg(p, 3)).size(), 1);
    }
    for (int p = 2; p <= pages; ++p)
        QVERIFY(describe(canvas.page(p)).contains(line(p, 10, 1, 4, QStringLiteral("CÓD."))));
}

void TestLongDescriptions::pdfHoldsEveryLineOnThePaper_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("listing") << "L";
    QTest::newRow("price check") << "C";
    QTest::newRow("proposal") << "P";
}

void TestLongDescriptions::pdfHoldsEveryLineOnThePaper()
{
    QFETCH(QString, kind);
    const Geometry g = geometry(kind);

    QuotationState s = longDescriptionState(kind);
    RecordingCanvas canvas(g.orientation);
    RvSystem1Print(canvas, s, header());
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("relatorio.pdf"));
    saveReportPdf(canvas.report(), QStringLiteral("Relatório"), path);
    QString error;
    const QList<PdfPage> pages = readPdfPages(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));

    // pdftotext gives "DESC" and "1.n" as words of their own; each number once, above the footer.
    for (int n = 1; n <= kLines; ++n) {
        const QString number = QStringLiteral("1.%1").arg(n);
        int found = 0;
        for (const PdfPage& page : pages) {
            for (const PdfWord& w : page.words) {
                if (w.text != number)
                    continue;
                ++found;
                QVERIFY2(w.baseline() < g.footerY - 0.3 && w.yMax < page.heightCm,
                         qPrintable(QStringLiteral("%1 at %2 cm").arg(number).arg(w.baseline())));
            }
        }
        QVERIFY2(found == 1, qPrintable(QStringLiteral("%1 found %2 times").arg(number).arg(found)));
    }
}

QTEST_MAIN(TestLongDescriptions)
#include "tst_longdescriptions.moc"
