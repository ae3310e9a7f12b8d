#include "support/PdfText.h"
#include "reports/PagePainter.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// 18 points make whole pixels both here and at the measuring resolution, so Qt's painting has
// the same em as the PDF.
constexpr int kDpi = 144;
constexpr int kSize = 18;

int px(double cm)
{
    return qRound(cm / 2.54 * kDpi);
}

} // namespace

// The PDF embeds only the glyphs a report uses. Text extraction cannot see a glyph drawn wrong or
// not at all, so the pages are rendered and their ink compared with the same page painted by Qt
// from the fonts on this machine.
class TestPdfFonts : public QObject
{
    Q_OBJECT

private slots:
    void embeddedGlyphsDrawLikeTheInstalledFonts();
};

void TestPdfFonts::embeddedGlyphsDrawLikeTheInstalledFonts()
{
    struct Line
    {
        QString face;
        QString text;
    };
    // Accented capitals are built from other glyphs in these fonts; those must come along.
    const QList<Line> lines = {
        {QStringLiteral("Arial"), QStringLiteral("ÃÕÇÁÉÍÓÚ ÂÊÔ ãõçáéíóú Ññ")},
        {QStringLiteral("Arial"), QStringLiteral("AVATAR office 1.234,56 %")},
        {QStringLiteral("Times New Roman"), QStringLiteral("ÁGUA ÇÃO Água")},
        {QStringLiteral("Courier New"), QStringLiteral("PREGÃO Nº 12/2026")},
        {QStringLiteral("Arial"), QStringLiteral("q\u0303 x\u0330 A\u0304\u0301 \u1EA4")},
    };
    RecordingCanvas canvas(PageOrientation::Portrait);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        canvas.setFont(lines[i].face, kSize);
        canvas.gotoXY(2, 3 + 2 * i);
        canvas.print(lines[i].text);
    }
    const RecordedReport report = canvas.takeReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.pdf"));
    saveReportPdf(report, QStringLiteral("Fontes"), path);
    const QImage rendered = renderPdfPage(path, 1, kDpi);
    QVERIFY2(!rendered.isNull(), "pdftoppm gave no page");

    QImage painted(rendered.size(), QImage::Format_RGB32);
    painted.setDotsPerMeterX(qRound(kDpi / 0.0254));
    painted.setDotsPerMeterY(qRound(kDpi / 0.0254));
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        paintRecordedPage(painter, report.pages[0]);
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect band(0, px(3 + 2 * i - 1.2), rendered.width(), px(1.8));
        const QRect fromPdf = inkBox(rendered, band);
        const QRect fromQt = inkBox(painted, band);
        QVERIFY2(!fromQt.isEmpty(), qPrintable(lines[i].text));
        const QString boxes = QStringLiteral("%1: pdf %2,%3 %4x%5, qt %6,%7 %8x%9")
                                  .arg(lines[i].text)
                                  .arg(fromPdf.x())
                                  .arg(fromPdf.y())
                                  .arg(fromPdf.width())
                                  .arg(fromPdf.height())
                                  .arg(fromQt.x())
                                  .arg(fromQt.y())
                                  .arg(fromQt.width())
                                  .arg(fromQt.height());
        for (const auto& [pdf, qt] :
             {std::pair(fromPdf.left(), fromQt.left()), std::pair(fromPdf.top(), fromQt.top()),
              std::pair(fromPdf.right(), fromQt.right()), std::pair(fromPdf.bottom(), fromQt.bottom())})
            QVERIFY2(qAbs(pdf - qt) <= 2, qPrintable(boxes));
    }
}

QTEST_MAIN(TestPdfFonts)
#include "tst_pdffonts.moc"
