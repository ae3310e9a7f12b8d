/*
 * Chooses where the signature box goes on a report, then passes the rendered PDF and the request
 * to writeSignedPdf. The work is done on a copy of the report, and the PDF is rendered only after
 * the box has its place, because the search may add a page.
 */
#include "SignedReport.h"

#include "common/FileSystemCalls.h"
#include "reports/PdfOutput.h"
#include "reports/RecordedReport.h"
#include "reports/TextMeasure.h"
#include "signing/PdfSigning.h"
#include "signing/SignatureArea.h"
#include "signing/SigningCertificate.h"
#include "signing/SigningTexts.h"

void saveSignedReport(const RecordedReport& report, const QString& title, const SigningCertificate& certificate,
                      const QString& reason, const QString& location, const QString& target, const QDateTime& now)
{
    saveSignedReport(report, title, certificate, reason, location, target, now, FileSystemCalls::system());
}

void saveSignedReport(const RecordedReport& report, const QString& title, const SigningCertificate& certificate,
                      const QString& reason, const QString& location, const QString& target, const QDateTime& now,
                      FileSystemCalls& calls)
{
    RecordedReport signedCopy = report;
    // The search needs a last page, so an empty report gets a blank one.
    if (signedCopy.pages.isEmpty())
        signedCopy.pages.append(RecordedPage());
    const QSizeF pageCm = signedCopy.pageSizeCm();
    TextMeasure measure;
    std::optional<QRectF> area = freeSignatureArea(signedCopy.pages.constLast(), pageCm, measure);
    // The added page carries no text that could stand in the way.
    if (!area) {
        signedCopy.pages.append(RecordedPage());
        area = freeSignatureArea(signedCopy.pages.constLast(), pageCm, measure);
    }
    SignatureRequest request;
    request.nickname = certificate.nickname;
    request.certificateDer = certificate.der;
    request.reason = reason;
    request.location = location;
    request.boxText = signatureBoxText(certificate, now);
    // Taken after the possible extra page; with three pages the index is 2.
    request.page = int(signedCopy.pages.size()) - 1;
    // Centimetres become fractions of the page: 10.5 on a width of 21 gives 0.5.
    request.box = QRectF(area->x() / pageCm.width(), area->y() / pageCm.height(), area->width() / pageCm.width(),
                         area->height() / pageCm.height());
    writeSignedPdf(reportToPdf(signedCopy, title), request, target, calls);
}
