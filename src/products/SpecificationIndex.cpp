#include "SpecificationIndex.h"

#include <algorithm>
#include <vector>

void SpecificationIndex::rebuild(const QVector<dad_espec>& rows, qint32 count)
{
    const qint32 n = qMax(0, qMin<qint32>(count, qint32(rows.size())));
    // Code and row in one key, so that one plain sort keeps each code's rows in table order; a
    // file already grouped by product, the usual case, needs no sort at all.
    std::vector<quint64> keys(size_t(n), 0);
    for (qint32 i = 0; i < n; ++i)
        keys[size_t(i)] = (quint64(quint32(rows.at(i).codigo) ^ 0x80000000u) << 32) | quint32(i);
    if (!std::is_sorted(keys.cbegin(), keys.cend()))
        std::sort(keys.begin(), keys.end());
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
