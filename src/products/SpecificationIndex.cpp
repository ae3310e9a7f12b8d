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
    std::vector<qint32> codes(static_cast<size_t>(n));
    for (qint32 i = 0; i < n; ++i)
        codes[size_t(i)] = rows.at(i).codigo;
    rebuild(codes);
}

void SpecificationIndex::rebuild(std::span<const qint32> codes)
{
    const qint32 n = qint32(codes.size());
    m_rows.resize(n);
    m_codes.resize(n);
    if (n == 0)
        return;
    qint32 low = codes[0];
    qint32 high = low;
    bool grouped = true;
    for (qint32 i = 1; i < n; ++i) {
        const qint32 codigo = codes[size_t(i)];
        grouped = grouped && codigo >= codes[size_t(i) - 1];
        low = qMin(low, codigo);
        high = qMax(high, codigo);
    }
    // A file already grouped by product, the usual case, needs no sort at all.
    if (grouped) {
        for (qint32 i = 0; i < n; ++i) {
            m_rows[i] = i;
            m_codes[i] = codes[size_t(i)];
        }
        return;
    }
    // Codes mostly run from 1 to about the number of products: then each code's place follows from
    // a count of the codes below it, and rows are put there in table order.
    const quint64 range = quint64(qint64(high) - qint64(low)) + 1;
    if (range <= quint64(n) * 4) {
        std::vector<qint32> starts(size_t(range) + 1, 0);
        for (const qint32 codigo : codes)
            ++starts[size_t(qint64(codigo) - low) + 1];
        for (size_t k = 1; k < starts.size(); ++k)
            starts[k] += starts[k - 1];
        for (qint32 i = 0; i < n; ++i) {
            const qint32 codigo = codes[size_t(i)];
            const qint32 at = starts[size_t(qint64(codigo) - low)]++;
            m_rows[at] = i;
            m_codes[at] = codigo;
        }
        return;
    }
    // Code and row in one key, so that one sort keeps each code's rows in table order.
    std::vector<quint64> keys(size_t(n), 0);
    for (qint32 i = 0; i < n; ++i)
        keys[size_t(i)] = (quint64(quint32(codes[size_t(i)]) ^ 0x80000000u) << 32) | quint32(i);
    sortKeys(keys);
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
