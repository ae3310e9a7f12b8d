#include "reports/PrintText.h"
#include "reports/RecordingCanvas.h"
#include "reports/ReportFonts.h"

#include <QFontInfo>
#include <QTest>

namespace {

// One dot at the resolution widths are measured at, in centimetres.
constexpr double kDot = 2.54 / 1200;

// Texts of known widths, so the placement can be checked on round figures.
class FixedWidthCanvas : public RecordingCanvas
{
public:
    FixedWidthCanvas() : RecordingCanvas(PageOrientation::Portrait) {}
    double textWidth(const QString& text) const override { return text.size(); }
};

} // namespace

class TestRecordingCanvas : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void widthIsMeasuredAfterTheSizeIsSet();
    void widthsAreThoseOfTheDrawnFace();
    void pagesHoldTheirOwnTexts();
};

void TestRecordingCanvas::placement_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("left");

    QTest::newRow("5 cm centred on 21 cm") << 5 << -1.0 << 8.0;
    QTest::newRow("5 cm centred on 27 cm") << 5 << 0.0 << 11.0;
    QTest::newRow("5 cm from 0.5 cm") << 5 << 0.5 << 0.5;
    QTest::newRow("23 cm wider than the 21 cm line") << 23 << -1.0 << -1.0;
    QTest::newRow("29 cm wider than the 27 cm line") << 29 << 0.0 << -1.0;
    QTest::newRow("any negative x centres") << 5 << -7.5 << 8.0;
}

void TestRecordingCanvas::placement()
{
    QFETCH(int, width);
    QFETCH(double, x);
    QFETCH(double, left);

    FixedWidthCanvas canvas;
    const QString text(width, QLatin1Char('M'));
    imprime_texto(canvas, text, QStringLiteral("Arial"), 4.5, x, 12);

    const QList<PlacedText>& items = canvas.report().pages.at(0).items;
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0], (PlacedText{text, QStringLiteral("Arial"), 12, left, 4.5}));
}

void TestRecordingCanvas::widthIsMeasuredAfterTheSizeIsSet()
{
    RecordingCanvas canvas(PageOrientation::Landscape);
    const QString text = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO");
    // The canvas still holds size 8 from an earlier text when the centred ones are placed.
    imprime_texto(canvas, QStringLiteral("1"), QStringLiteral("Arial"), 1, 1, 8);
    imprime_texto(canvas, text, QStringLiteral("Arial"), 1, 0, 16);
    imprime_texto(canvas, text, QStringLiteral("Arial"), 2, 0, 14);

    const QList<PlacedText>& items = canvas.report().pages.at(0).items;
    const double left16 = items[1].x;
    const double left14 = items[2].x;
    QVERIFY(left16 < left14);
    // Unhinted widths scale with the size, up to the rounding of each glyph to a 1200 dpi dot.
    const double width16 = 27 - 2 * left16;
    const double width14 = 27 - 2 * left14;
    QVERIFY2(qAbs(width16 * 14 / 16 - width14) < text.size() * kDot, qPrintable(QString::number(width16 - width14)));
    QVERIFY(width14 > 5 && width14 < 20);
}

void TestRecordingCanvas::widthsAreThoseOfTheDrawnFace()
{
    QCOMPARE(QFontInfo(reportFont(QStringLiteral("Arial"), 10)).family(), QStringLiteral("Liberation Sans"));

    RecordingCanvas canvas(PageOrientation::Portrait);
    canvas.setFont(QStringLiteral("Arial"), 13);
    // The width Qt lays this text out with on a 1200 dpi PDF page.
    QVERIFY(qAbs(canvas.textWidth(QStringLiteral("Valor total da proposta: R$ ")) - 5.55694) < 1e-4);
    QCOMPARE(canvas.textWidth(QString()), 0.0);
    // The same text measured again (from the cache) and in another size keeps to its font.
    const double width10 = [&] {
        canvas.setFont(QStringLiteral("Arial"), 10);
        return canvas.textWidth(QStringLiteral("Valor total da proposta: R$ "));
    }();
    QVERIFY(qAbs(width10 - 5.55694 * 10 / 13) < 28 * kDot);
    canvas.setFont(QStringLiteral("Arial"), 13);
    QVERIFY(qAbs(canvas.textWidth(QStringLiteral("Valor total da proposta: R$ ")) - 5.55694) < 1e-4);
}

void TestRecordingCanvas::pagesHoldTheirOwnTexts()
{
    RecordingCanvas canvas(PageOrientation::Landscape);
    QList<int> started;
    canvas.setPageStarted([&](int page) { started.append(page); });
    QCOMPARE(started, QList<int>{1});

    imprime_texto(canvas, QStringLiteral("um"), QStringLiteral("Arial"), 1, 2, 9);
    canvas.newPage();
    // Face, size and cursor stay as they were across the page break.
    canvas.print(QStringLiteral("dois"));
    canvas.newPage();

    QCOMPARE(started, (QList<int>{1, 2, 3}));
    const RecordedReport report = canvas.takeReport();
    QCOMPARE(report.orientation, PageOrientation::Landscape);
    QCOMPARE(report.pageSizeCm(), QSizeF(29.7, 21.0));
    QCOMPARE(report.pages.size(), 3);
    QCOMPARE(report.pages[0].items, (QList<PlacedText>{{QStringLiteral("um"), QStringLiteral("Arial"), 9, 2, 1}}));
    QCOMPARE(report.pages[1].items, (QList<PlacedText>{{QStringLiteral("dois"), QStringLiteral("Arial"), 9, 2, 1}}));
    QVERIFY(report.pages[2].items.isEmpty());
}

QTEST_MAIN(TestRecordingCanvas)
#include "tst_recordingcanvas.moc"
