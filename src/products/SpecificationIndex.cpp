#include "SpecificationIndex.h"

#include <algorithm>
#include <numeric>

void SpecificationIndex::rebuild(const QVector<dad_espec>& rows, qint32 count)
{
    const qint32 n = qMax(0, qMin<qint32>(count, qint32(rows.size())));
    m_rows.resize(n);
    std::iota(m_rows.begin(), m_rows.end(), 0);
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&rows](qint32 a, qint32 b) { return rows.at(a).codigo < rows.at(b).codigo; });
    m_codes.resize(n);
    for (qint32 i = 0; i < n; ++i)
        m_codes[i] = rows.at(m_rows.at(i)).codigo;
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
