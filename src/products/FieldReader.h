#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <bit>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Takes comma-separated fields from the front of a line, as the buyer's files and dados.cot are
// split: no quoting, no escapes. With no comma left a field is empty and nothing is consumed.
// The same on the bytes of a file line, where a byte is a character.
template <typename View> class BasicFieldReader
{
public:
    explicit BasicFieldReader(View line) : m_rest(line) {}

    View take()
    {
        const qsizetype comma = commaAt();
        if (comma < 0)
            return {};
        const View field = m_rest.first(comma);
        m_rest = m_rest.sliced(comma + 1);
        return field;
    }

    // Up to `count` characters taken by position, not as a field.
    View peek(qsizetype count) const { return m_rest.first(qMin(count, m_rest.size())); }
    void skip(qsizetype count) { m_rest = count < m_rest.size() ? m_rest.sliced(count) : View(); }
    View rest() const { return m_rest; }

private:
    // Sixteen bytes at a time where the processor allows; the end of the line, and the other
    // kind of text, one character at a time.
    qsizetype commaAt() const
    {
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            const char* data = m_rest.data();
            const qsizetype size = m_rest.size();
            qsizetype i = 0;
#if defined(__SSE2__)
            const __m128i comma = _mm_set1_epi8(',');
            for (; i + 16 <= size; i += 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
                const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)));
                if (mask != 0)
                    return i + std::countr_zero(mask);
            }
#endif
            for (; i < size; ++i) {
                if (data[i] == ',')
                    return i;
            }
            return -1;
        } else {
            return m_rest.indexOf(QLatin1Char(','));
        }
    }

    View m_rest;
};

using FieldReader = BasicFieldReader<QStringView>;
using ByteFieldReader = BasicFieldReader<QByteArrayView>;
