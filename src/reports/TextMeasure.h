#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QFontMetricsF;

// The em, in points, that a text of `sizePoints` is measured (and so must be printed) with: Qt sets
// a font in whole pixels of the measuring resolution, so 14 points become 233 pixels of 1/1200
// inch, not 233.33.
double measuredEmPoints(int sizePoints);

// Text widths in centimetres, the same on every device: measured once at a resolution high enough
// that hinting and pixel rounding vanish. Metrics are kept per face and size, and the widths of
// texts met before (page headers, headings) per font.
class TextMeasure
{
public:
    TextMeasure();
    ~TextMeasure();

    double widthCm(const QString& face, int size, const QString& text);

private:
    struct FontEntry;
    FontEntry& entry(const QString& face, int size);

    QHash<QString, std::shared_ptr<FontEntry>> m_fonts;
    FontEntry* m_last = nullptr;
    QString m_lastKey;
};
