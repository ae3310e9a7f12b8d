#include "support/PdfText.h"
#include "reports/FaceGlyphs.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"
#include "reports/TextMeasure.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double kCmPerPoint = 2.54 / 72.0;

} // namespace

// The PDF places glyphs from its own glyph cache; the layouts placed and centred texts with the
// widths Qt's shaping measured. The two must agree, or a printed column drifts from the preview.
class TestFaceGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void widthIsTheMeasuredWidth_data();
    void widthIsTheMeasuredWidth();
    void pdfReadsBackTextAndWidth_data();
    void pdfReadsBackTextAndWidth();

private:
    void addTexts();
};

void TestFaceGlyphs::addTexts()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    // 8 and 14 points do not make whole pixels at the measuring resolution; 9 and 12 do.
    QTest::newRow("header 14") << "Arial" << 14 << "PREFEITURA MUNICIPAL DE SERRA DOS MANACÁS";
    QTest::newRow("header 8") << "Arial" << 8 << "=====     continua     =====";
    QTest::newRow("kerned pairs") << "Arial" << 9 << "AVATAR WAVE Ta To Yo LT P, F. W.";
    QTest::newRow("kerned lower case") << "Arial" << 12 << "office página Tráfego";
    QTest::newRow("accents") << "Arial" << 12 << "ESPECIFICAÇÃO, PREGÃO Nº 12";
    QTest::newRow("figures") << "Arial" << 8 << "1.234.567,8901";
    QTest::newRow("serif") << "Times New Roman" << 12 << "Água Ñandú AVATAR";
    QTest::newRow("mono") << "Courier New" << 10 << "Courier 123 ação";
    // Not Latin: shaped whole by Qt.
    QTest::newRow("combining accent") << "Arial" << 12 << "cafe\u0301";
    QTest::newRow("greek") << "Arial" << 12 << "Ωμέγα";
}

void TestFaceGlyphs::widthIsTheMeasuredWidth_data()
{
    addTexts();
}

void TestFaceGlyphs::widthIsTheMeasuredWidth()
{
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(QString, text);
    FaceGlyphs glyphs(face);
    GlyphText laidOut;
    glyphs.layout(text, laidOut);
    TextMeasure measure;
    const double measured = measure.widthCm(face, size, text);
    const double width = laidOut.width * measuredEmPoints(size) * kCmPerPoint;
    // A hundredth of a millimetre: what the rounding of Qt's fixed-point advances leaves over a line.
    QVERIFY2(qAbs(width - measured) < 0.001, qPrintable(QStringLiteral("%1 against %2").arg(width).arg(measured)));
    QVERIFY(!laidOut.glyphs.empty());
    QCOMPARE(laidOut.x.front(), 0.0);
    for (size_t i = 1; i < laidOut.x.size(); ++i)
        QVERIFY(laidOut.x[i] > laidOut.x[i - 1]);
}

void TestFaceGlyphs::pdfReadsBackTextAndWidth_data()
{
    addTexts();
}

// Each word alone on a page, so pdftotext gives its box: the text comes back whole, and the box is
// as wide as the measure said.
void TestFaceGlyphs::pdfReadsBackTextAndWidth()
{
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(QString, text);
    RecordingCanvas canvas(PageOrientation::Portrait);
    canvas.setFont(face, size);
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        canvas.gotoXY(2, 3 + i);
        canvas.print(words[i]);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.pdf"));
    saveReportPdf(canvas.report(), QStringLiteral("Palavras"), path);

    QString error;
    const QList<PdfPage> pages = readPdfPages(path, &error);
    QVERIFY2(pages.size() == 1, qPrintable(error));
    QCOMPARE(pages[0].words.size(), words.size());
    TextMeasure measure;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& word = pages[0].words[i];
        QCOMPARE(word.text, words[i].normalized(QString::NormalizationForm_C));
        QVERIFY(qAbs(word.xMin - 2) < 0.005);
        const double measured = measure.widthCm(face, size, words[i]);
        QVERIFY2(qAbs(word.xMax - word.xMin - measured) < 0.002,
                 qPrintable(words[i] + QStringLiteral(": %1 against %2").arg(word.xMax - word.xMin).arg(measured)));
    }
}

QTEST_MAIN(TestFaceGlyphs)
#include "tst_faceglyphs.moc"
