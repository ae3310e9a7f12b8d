#include "PdfOutput.h"

#include "common/AppTitle.h"
#include "common/AtomicWrite.h"
#include "reports/PagePainter.h"
#include "reports/RecordedReport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int kPdfResolution = 1200;

QPageLayout::Orientation pageOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

QByteArray reportToPdf(const RecordedReport& report, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(kAppTitle);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), pageOrientation(report.orientation),
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter(&writer);
        for (qsizetype i = 0; i < report.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintRecordedPage(painter, report.pages[i]);
        }
        painter.end();
    }
    return bytes;
}

void saveReportPdf(const RecordedReport& report, const QString& title, const QString& path)
{
    writeFileAtomically(path, reportToPdf(report, title));
}
