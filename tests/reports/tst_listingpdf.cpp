#include "support/PdfText.h"
#include "support/TempMedium.h"
#include "common/Conversions.h"
#include "common/ProgressReporter.h"
#include "header/SupplierRegistration.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"
#include "reports/ReportLayouts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr double kTolerance = 0.05;

// The word on a PDF page standing at this left edge with the baseline inside its box.
const PdfWord* wordAt(const PdfPage& page, const QString& text, double x, double baseline)
{
    for (const PdfWord& w : page.words) {
        if (w.text == text && std::fabs(w.xMin - x) < kTolerance && w.yMin < baseline && baseline < w.yMax)
            return &w;
    }
    return nullptr;
}

} // namespace

// The listing of the sample bid, from the buyer's files to a PDF read back with poppler.
class TestListingPdf : public QObject
{
    Q_OBJECT

private slots:
    void sampleListingReadsBack();
};

void TestListingPdf::sampleListingReadsBack()
{
    TempMedium medium;
    medium.copyFrom(QStringLiteral(EXAMPLES_DIR "/medium"));
    QuotationState state;
    NullProgress progress;
    cria_tab_dados(state, medium.medium());
    cria_tab_produtos(state, medium.medium(), progress);
    carrega_matriz(state, medium.medium(), progress, QStringLiteral("P"));
    QVERIFY(state.qt_prod > 40);
    const dad_cab& cab = state.cabecalho;
    const ReportHeaderTexts header{retira_brancos(cab.cidade), retira_brancos(cab.fornecedor),
                                   retira_brancos(cab.processo), retira_brancos(cab.tipo)};

    state.tipo_relat = QStringLiteral("L");
    RecordingCanvas canvas(PageOrientation::Portrait);
    RvSystem1Print(canvas, state, header);
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(QStringLiteral("listagem.pdf"));
    saveReportPdf(canvas.report(), QStringLiteral("Listagem"), path);

    QString error;
    const QList<PdfPage> pages = readPdfPages(path, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));

    // Where each product must stand, from the rule alone: 32 slots of 0.6 cm per page from y 6,
    // a row and its description lines together.
    int page = 0;
    double y = 26;
    for (qint32 i = 0; i < state.qt_prod; ++i) {
        if (y > 25) {
            ++page;
            y = 6;
        }
        const dad_prod& p = state.mat_prod.at(i);
        QVERIFY2(page <= pages.size(), "fewer pages than the products need");
        const QString code = QString::number(p.codigo);
        QVERIFY2(wordAt(pages.at(page - 1), code, 1, y),
                 qPrintable(QStringLiteral("code %1 not on page %2 at y %3").arg(code).arg(page).arg(y)));
        for (const dad_tipop& line : std::as_const(state.mat_tipop))
            y += line.codigo == p.codigo ? 0.6 : 0;
        y += 0.6;
    }
    QVERIFY(page > 2);
    QCOMPARE(pages.size(), page);

    // Each page has its header and ends with "página" and its own number at x 18, y 27; every page but the last
    // carries the continuation mark.
    for (int p = 0; p < pages.size(); ++p) {
        const PdfPage& pdf = pages.at(p);
        const PdfWord* pagina = wordAt(pdf, QStringLiteral("página"), 18, 27);
        QVERIFY2(pagina, qPrintable(QStringLiteral("no page number on page %1").arg(p + 1)));
        const qsizetype at = pagina - pdf.words.constData();
        QVERIFY(at + 1 < pdf.words.size());
        QCOMPARE(pdf.words.at(at + 1).text, QString::number(p + 1));
        QCOMPARE(pdf.word(QStringLiteral("continua")) != nullptr, p + 1 < pages.size());
        const PdfWord* cidade = pdf.word(QStringLiteral("PREFEITURA"));
        QVERIFY2(cidade && cidade->yMin < 1.0 && 1.0 < cidade->yMax, "header line 1 missing");
    }
}

QTEST_MAIN(TestListingPdf)
#include "tst_listingpdf.moc"
