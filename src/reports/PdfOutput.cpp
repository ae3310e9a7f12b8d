#include "PdfOutput.h"

#include "common/AppTitle.h"
#include "common/AtomicWrite.h"
#include "reports/FaceGlyphs.h"
#include "reports/PdfDocument.h"
#include "reports/RecordedReport.h"
#include "reports/TextMeasure.h"

#include <map>
#include <memory>

namespace {

constexpr double kPointsPerCm = 72.0 / 2.54;

} // namespace

QByteArray reportToPdf(const RecordedReport& report, const QString& title)
{
    PdfDocument pdf(title, kAppTitle, report.pageSizeCm() * kPointsPerCm);
    std::map<QString, std::unique_ptr<FaceGlyphs>> faces;
    GlyphText glyphs;
    for (const RecordedPage& page : report.pages) {
        pdf.beginPage();
        const QString* face = nullptr;
        FaceGlyphs* shaper = nullptr;
        // Shown and tagged in reading order, a line to a paragraph, so that a screen reader that
        // follows the tags, or one that takes the page's text as it comes, reads it as the eye does.
        for (const QList<qsizetype>& line : page.readingLines()) {
            pdf.beginParagraph();
            for (const qsizetype index : line) {
                const PlacedText& item = page.items[index];
                if (!face || item.face != *face) {
                    face = &item.face;
                    auto& slot = faces[item.face];
                    if (!slot)
                        slot = std::make_unique<FaceGlyphs>(item.face);
                    shaper = slot.get();
                }
                shaper->layout(item.text, glyphs);
                pdf.showText(shaper->fonts(), glyphs, measuredEmPoints(item.size), item.x * kPointsPerCm,
                             item.y * kPointsPerCm);
            }
        }
        pdf.endPage();
    }
    return pdf.finish();
}

void saveReportPdf(const RecordedReport& report, const QString& title, const QString& path)
{
    writeFileAtomically(path, reportToPdf(report, title));
}
