/*
 * Finds a place for the signature box by trial. Each text with visible characters becomes a
 * rectangle in centimetres, grown by a little air; the box is then tried from the bottom right
 * corner, leftwards along each row and then upwards, and the first place that meets no rectangle
 * is returned.
 */
#include "SignatureArea.h"

#include "reports/RecordedReport.h"
#include "reports/TextMeasure.h"

#include <QList>

namespace {

constexpr double kPaperMarginCm = 1.0;
constexpr double kAirCm = 0.2;
constexpr double kStepCm = 0.1;
constexpr double kCmPerPoint = 2.54 / 72.0;

// Generous for any face the reports use: accents above capitals, descenders below the baseline.
constexpr double kAscentEm = 1.0;
constexpr double kDescentEm = 0.3;

} // namespace

std::optional<QRectF> freeSignatureArea(const RecordedPage& page, const QSizeF& pageCm, TextMeasure& measure)
{
    QList<QRectF> inked;
    inked.reserve(page.items.size());
    for (const PlacedText& item : page.items) {
        if (item.text.trimmed().isEmpty())
            continue;
        const double em = item.size * kCmPerPoint;
        const double width = measure.widthCm(item.face, item.size, item.text);
        // item.y is taken as the baseline: at 10 points an em is about 0.35 cm, so the text covers
        // 0.35 above and 0.11 below it, before kAirCm is added.
        inked.append(QRectF(item.x, item.y - kAscentEm * em, width, (kAscentEm + kDescentEm) * em)
                         .adjusted(-kAirCm, -kAirCm, kAirCm, kAirCm));
    }
    const QSizeF box = kSignatureBoxCm;
    const double right = pageCm.width() - kPaperMarginCm - box.width();
    const double bottom = pageCm.height() - kPaperMarginCm - box.height();
    // On a page of 21 by 29.7 the search starts at left 10.5, top 27.6.
    if (right < kPaperMarginCm || bottom < kPaperMarginCm)
        return std::nullopt;
    const auto isFree = [&](const QRectF& place) {
        for (const QRectF& text : inked) {
            if (text.intersects(place))
                return false;
        }
        return true;
    };
    // The tiny tolerance keeps the row and column right at the margin, which repeated subtraction
    // of 0.1 could miss by rounding.
    for (double top = bottom; top >= kPaperMarginCm - 1e-9; top -= kStepCm) {
        for (double left = right; left >= kPaperMarginCm - 1e-9; left -= kStepCm) {
            const QRectF place(QPointF(left, top), box);
            if (isFree(place))
                return place;
        }
    }
    return std::nullopt;
}
