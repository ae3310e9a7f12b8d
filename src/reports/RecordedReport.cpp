#include "RecordedReport.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kSameLineCm = 0.1;

} // namespace

QString RecordedPage::readingText() const
{
    std::vector<const PlacedText*> order;
    order.reserve(size_t(items.size()));
    for (const PlacedText& item : items) {
        if (!item.text.trimmed().isEmpty())
            order.push_back(&item);
    }
    std::stable_sort(order.begin(), order.end(), [](const PlacedText* a, const PlacedText* b) { return a->y < b->y; });

    // Lines are cut on the sorted baselines first, then each is sorted by x: sorting on (y, x) at
    // once would break a line whose baselines differ by a hair into zigzags.
    QString text;
    size_t start = 0;
    while (start < order.size()) {
        size_t end = start + 1;
        while (end < order.size() && order[end]->y - order[start]->y < kSameLineCm)
            ++end;
        std::stable_sort(order.begin() + qsizetype(start), order.begin() + qsizetype(end),
                         [](const PlacedText* a, const PlacedText* b) { return a->x < b->x; });
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        for (size_t i = start; i < end; ++i) {
            if (i > start)
                text += QLatin1Char('\t');
            text += order[i]->text.trimmed();
        }
        start = end;
    }
    return text;
}

QSizeF RecordedReport::pageSizeCm() const
{
    if (orientation == PageOrientation::Landscape)
        return QSizeF(29.7, 21.0);
    return QSizeF(21.0, 29.7);
}
