#include "SpecificationIndex.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The keys in order. The rows of a key already stand in order, so only the codes in the high
// half need sorting, and a stable radix sort does that in three passes over a big table, where a
// comparison sort spends several times longer.
void sortKeys(std::vector<quint64>& keys)
{
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    if (keys.size() < 4096) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::vector<quint64> other(keys.size());
    std::vector<size_t> starts(kBuckets);
    for (int shift = 32; shift < 64; shift += kBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const quint64 key : keys)
            ++starts[(key >> shift) & (kBuckets - 1)];
        // Codes mostly share their high bits: a digit every key has in common orders nothing.
        if (starts[(keys.front() >> shift) & (kBuckets - 1)] == keys.size())
            continue;
        size_t at = 0;
        for (size_t& start : starts)
            at += std::exchange(start, at);
        for (const quint64 key : keys)
            other[starts[(key >> shift) & (kBuckets - 1)]++] = key;
        keys.swap(other);
    }
}

} // namespace

void SpecificationIndex::rebuild(const QVector<dad_espec>& rows, qint32 count)
{
    const qint32 n = qMax(0, qMin<qint32>(count, qint32(rows.size())));
    // Code and row in one key, so that one plain sort keeps each code's rows in table order; a
    // file already grouped by product, the usual case, needs no sort at all.
    std::vector<quint64> keys(size_t(n), 0);
    for (qint32 i = 0; i < n; ++i)
        keys[size_t(i)] = (quint64(quint32(rows.at(i).codigo) ^ 0x80000000u) << 32) | quint32(i);
    if (!std::is_sorted(keys.cbegin(), keys.cend()))
        sortKeys(keys);
    m_rows.resize(n);
    m_codes.resize(n);
    for (qint32 i = 0; i < n; ++i) {
        m_rows[i] = qint32(quint32(keys[size_t(i)]));
        m_codes[i] = qint32(quint32(keys[size_t(i)] >> 32) ^ 0x80000000u);
    }
}

void SpecificationIndex::clear()
{
    m_rows.clear();
    m_rows.squeeze();
    m_codes.clear();
    m_codes.squeeze();
}

std::span<const qint32> SpecificationIndex::rowsOf(qint32 codigo) const
{
    const auto [first, last] = std::equal_range(m_codes.cbegin(), m_codes.cend(), codigo);
    const qsizetype start = first - m_codes.cbegin();
    return std::span<const qint32>(m_rows.constData() + start, size_t(last - first));
}
