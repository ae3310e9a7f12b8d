/*
 * Measures text against a one-pixel image set to 1200 dots per inch, so no real device affects the
 * result. A width is looked up by face and size first, then by text, and is computed when the text
 * is new to that font.
 */
#include "TextMeasure.h"

#include "reports/ReportFonts.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr double kMeasureDpi = 1200.0;

// A device that only lends its resolution to the font metrics.
const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

double measuredEmPoints(int sizePoints)
{
    // Rounds to whole pixels and converts back: 10 points are 166.67 pixels, set as 167, which
    // gives 10.02 points.
    return qRound(sizePoints * kMeasureDpi / 72.0) * 72.0 / kMeasureDpi;
}

struct TextMeasure::FontEntry
{
    explicit FontEntry(const QFont& font) : metrics(font, &measureDevice()) {}
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

TextMeasure::FontEntry& TextMeasure::entry(const QString& face, int size)
{
    const QString key = face + QLatin1Char('/') + QString::number(size);
    // Repeated calls in one font skip the hash lookup. The pointer survives a rehash because the
    // hash holds shared pointers, and entries are not removed.
    if (m_last && key == m_lastKey)
        return *m_last;
    auto& slot = m_fonts[key];
    if (!slot)
        slot = std::make_shared<FontEntry>(reportFont(face, size));
    m_last = slot.get();
    m_lastKey = key;
    return *slot;
}

double TextMeasure::widthCm(const QString& face, int size, const QString& text)
{
    FontEntry& font = entry(face, size);
    auto found = font.widths.constFind(text);
    if (found != font.widths.constEnd())
        return *found;
    // Pixels to inches to centimetres: 600 pixels are 1.27 cm.
    const double width = font.metrics.horizontalAdvance(text) / kMeasureDpi * 2.54;
    // Row texts rarely repeat; keep the cache from growing with a long listing.
    if (font.widths.size() < 4096)
        font.widths.insert(text, width);
    return width;
}
