#include "RecordedReport.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kSameLineCm = 0.1;

} // namespace

QList<QList<qsizetype>> RecordedPage::readingLines() const
{
    std::vector<qsizetype> order;
    order.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].text.trimmed().isEmpty())
            order.push_back(i);
    }
    const auto byBaseline = [this](qsizetype a, qsizetype b) { return items[a].y < items[b].y; };
    std::stable_sort(order.begin(), order.end(), byBaseline);

    // Lines are cut on the sorted baselines first, then each is sorted by x: sorting on (y, x) at
    // once would break a line whose baselines differ by a hair into zigzags.
    QList<QList<qsizetype>> lines;
    size_t start = 0;
    while (start < order.size()) {
        size_t end = start + 1;
        while (end < order.size() && items[order[end]].y - items[order[start]].y < kSameLineCm)
            ++end;
        QList<qsizetype> line(order.begin() + qsizetype(start), order.begin() + qsizetype(end));
        std::stable_sort(line.begin(), line.end(),
                         [this](qsizetype a, qsizetype b) { return items[a].x < items[b].x; });
        lines.append(line);
        start = end;
    }
    return lines;
}

QString RecordedPage::readingText() const
{
    QString text;
    for (const QList<qsizetype>& line : readingLines()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            text += items[line[i]].text.trimmed();
        }
    }
    return text;
}

QSizeF RecordedReport::pageSizeCm() const
{
    if (orientation == PageOrientation::Landscape)
        return QSizeF(29.7, 21.0);
    return QSizeF(21.0, 29.7);
}
