#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

struct RecordedPage;
class TextMeasure;

// The size of the visible signature box, in centimetres.
inline constexpr QSizeF kSignatureBoxCm(9.5, 1.1);

// A place on the page for the signature box, in centimetres from the top left corner, that
// overlaps none of the page's texts (with a little air around them) and keeps clear of the paper's
// edge. The lowest such place wins, right before left, where a signature is looked for. Nothing
// when the page has no room.
std::optional<QRectF> freeSignatureArea(const RecordedPage& page, const QSizeF& pageCm, TextMeasure& measure);
