/*
 * Saves recorded reports with saveReportPdf and reads the PDF back through the PdfText helpers, so
 * the checks rest on what a reader finds in the file. sampleReport records two pages through
 * imprime_texto, and the tests compare words, fonts, document fields and the structure tree of the
 * saved file with what was recorded. The last test saves into an unwritable folder and expects an
 * IoError and the older file unchanged.
 */
#include "support/PdfText.h"
#include "support/UnwritableFolder.h"
#include "support/Wine.h"
#include "common/CommandError.h"
#include "reports/PdfOutput.h"
#include "reports/PrintText.h"
#include "reports/RecordingCanvas.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double kTolerance = 0.05;

// An x of -1 or 0 is not a position but asks for centring: -1 about x 10.5, 0 about x 13.5, in
// both orientations. The texts are single words that occur once on their page, which lets the
// tests count words and look them up by text.
RecordedReport sampleReport(PageOrientation orientation)
{
    RecordingCanvas canvas(orientation);
    imprime_texto(canvas, QStringLiteral("CENTRADO"), QStringLiteral("Arial"), 1.0, -1, 14);
    imprime_texto(canvas, QStringLiteral("CÓD."), QStringLiteral("Arial"), 4.0, 1, 10);
    imprime_texto(canvas, QStringLiteral("1.234,5678"), QStringLiteral("Arial"), 6.0, 16.5, 8);
    canvas.newPage();
    imprime_texto(canvas, QStringLiteral("página"), QStringLiteral("Arial"), 20.0, 18, 8);
    imprime_texto(canvas, QStringLiteral("LARGO"), QStringLiteral("Arial"), 2.4, 0, 16);
    return canvas.takeReport();
}

} // namespace

class TestPdfOutput : public QObject
{
    Q_OBJECT

private slots:
    void textsComeBackWhereTheyWerePlaced_data();
    void textsComeBackWhereTheyWerePlaced();
    void documentCarriesTitleAndEmbeddedFont();
    void tagsFollowTheReadingOrder();
    void failedSaveKeepsTheOlderFile();
};

void TestPdfOutput::textsComeBackWhereTheyWerePlaced_data()
{
    QTest::addColumn<PageOrientation>("orientation");
    QTest::newRow("portrait") << PageOrientation::Portrait;
    QTest::newRow("landscape") << PageOrientation::Landscape;
}

void TestPdfOutput::textsComeBackWhereTheyWerePlaced()
{
    QFETCH(PageOrientation, orientation);
    const RecordedReport report = sampleReport(orientation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    saveReportPdf(report, QStringLiteral("Relatório"), path);

    QString error;
    const QList<PdfPage> pages = readPdfPages(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    QCOMPARE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY(qAbs(pages[p].widthCm - report.pageSizeCm().width()) < 0.01);
        QVERIFY(qAbs(pages[p].heightCm - report.pageSizeCm().height()) < 0.01);
        // Words are split at blanks, so this count matches the number of texts only while the
        // sample texts have no blank in them.
        QCOMPARE(pages[p].words.size(), report.pages[p].items.size());
        for (const PlacedText& item : report.pages[p].items) {
            const PdfWord* word = pages[p].word(item.text);
            QVERIFY2(word, qPrintable(item.text));
            QVERIFY2(qAbs(word->xMin - item.x) < kTolerance, qPrintable(item.text + QString::number(word->xMin)));
            // The y given to the canvas is the baseline of the text, not the top or bottom of its
            // box.
            QVERIFY2(qAbs(word->baseline() - item.y) < kTolerance,
                     qPrintable(item.text + QString::number(word->baseline())));
        }
    }
    // The centred texts landed on their lines: the centre of the drawn box is the line's middle.
    const PdfWord* centred = pages[0].word(QStringLiteral("CENTRADO"));
    // The pointer needs no check here, since the loop above has already found this word on page 1.
    QVERIFY(qAbs((centred->xMin + centred->xMax) / 2 - 10.5) < kTolerance);
    const PdfWord* wide = pages[1].word(QStringLiteral("LARGO"));
    QVERIFY(qAbs((wide->xMin + wide->xMax) / 2 - 13.5) < kTolerance);
}

void TestPdfOutput::documentCarriesTitleAndEmbeddedFont()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    saveReportPdf(sampleReport(PageOrientation::Portrait), QStringLiteral("Listagem de produtos"), path);

    QCOMPARE(pdfInfoField(path, QStringLiteral("Title")), QStringLiteral("Listagem de produtos"));
    QCOMPARE(pdfInfoField(path, QStringLiteral("Pages")), QStringLiteral("2"));
    // Under Wine, Liberation stands in for Arial through Qt's table of substitutes, which keeps
    // the names in lower case.
    const QStringList fonts =
        pdfFonts(path)
            .split(QLatin1Char('\n'))
            .filter(QStringLiteral("LiberationSans"), runningUnderWine() ? Qt::CaseInsensitive : Qt::CaseSensitive);
    // The sample uses Arial in several sizes on two pages, and they all share one font entry.
    QCOMPARE(fonts.size(), 1);
    // Columns: name, type (two words), encoding, emb, sub, uni, ...
    const QStringList columns = fonts[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The length is tested first because a short row would make the index invalid. Counting from
    // 0, the type takes columns 1 and 2, which puts emb at 4.
    QVERIFY2(columns.size() >= 5 && columns[4] == QLatin1String("yes"), qPrintable(fonts[0]));

    // What a screen reader needs before the text: the language to read it in, and the title that
    // the viewer shows in place of the file name.
    QString error;
    const QJsonObject catalog = pdfCatalog(path, &error);
    QVERIFY2(!catalog.isEmpty(), qPrintable(error));
    QCOMPARE(catalog.value(QLatin1String("/Lang")).toString(), QStringLiteral("u:pt-BR"));
    const QJsonObject viewer = catalog.value(QLatin1String("/ViewerPreferences")).toObject();
    // Comparing with a JSON true also fails when the key is missing, as the value is then
    // undefined.
    QCOMPARE(viewer.value(QLatin1String("/DisplayDocTitle")), QJsonValue(true));
}

void TestPdfOutput::tagsFollowTheReadingOrder()
{
    // Recorded out of reading order: a column on the right first, then a line above, then the text
    // to the left of the column on its own baseline a hair lower.
    RecordingCanvas canvas(PageOrientation::Portrait);
    imprime_texto(canvas, QStringLiteral("12,50"), QStringLiteral("Arial"), 5.0, 16, 8);
    imprime_texto(canvas, QStringLiteral("TÍTULO"), QStringLiteral("Arial"), 2.0, 2, 14);
    // This stands 0.02 cm below the price, yet belongs to the same line. Sorting by y alone would
    // read 12,50 before CANETA.
    imprime_texto(canvas, QStringLiteral("CANETA"), QStringLiteral("Arial"), 5.02, 2, 10);
    canvas.newPage();
    imprime_texto(canvas, QStringLiteral("FIM"), QStringLiteral("Arial"), 3.0, 2, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    saveReportPdf(canvas.takeReport(), QStringLiteral("Conferência de preços"), path);

    QCOMPARE(pdfInfoField(path, QStringLiteral("Tagged")), QStringLiteral("yes"));
    // poppler's own reading of the structure tree: each paragraph, then the texts it tags.
    const QString structure = pdfStructureText(path);
    QStringList paragraphs;
    for (const QString& line : structure.split(QLatin1Char('\n'))) {
        // A line beginning with P opens an empty paragraph; a later line with quotes adds the text
        // between its first two quotes, after a blank if the paragraph already has text. Quoted
        // text before the first P is skipped.
        if (line.trimmed().startsWith(QLatin1String("P ")))
            paragraphs << QString();
        else if (line.contains(QLatin1Char('"')) && !paragraphs.isEmpty())
            paragraphs.last() +=
                (paragraphs.last().isEmpty() ? QString() : QStringLiteral(" ")) + line.section(QLatin1Char('"'), 1, 1);
    }
    // FIM comes last although its y of 3.0 is above the 5.0 of the line before it: the page
    // decides first, then the height on the page.
    QCOMPARE(paragraphs,
             (QStringList{QStringLiteral("TÍTULO"), QStringLiteral("CANETA 12,50"), QStringLiteral("FIM")}));
}

void TestPdfOutput::failedSaveKeepsTheOlderFile()
{
    UnwritableFolder folder;
    QVERIFY2(folder.isReady(), qPrintable(folder.why()));
    const QByteArray older = "%PDF-1.4 older report";
    // The older file has to go in while the folder still takes writes, so close() comes after it.
    folder.put(QStringLiteral("proposta.pdf"), older);
    folder.close();
    const QString path = folder.path() + QStringLiteral("/proposta.pdf");

    // Without this flag a save that throws nothing could pass, since unchanged bytes do not tell a
    // reported failure from a silent one.
    bool failed = false;
    try {
        saveReportPdf(sampleReport(PageOrientation::Landscape), QStringLiteral("Proposta"), path);
    } catch (const IoError& error) {
        failed = true;
        QVERIFY(!error.boxText().isEmpty());
    }
    QVERIFY(failed);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), older);
}

// Fonts need a GUI application object, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestPdfOutput)
#include "tst_pdfoutput.moc"
