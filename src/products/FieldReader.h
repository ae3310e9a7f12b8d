#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <type_traits>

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
    // The fields are short: a plain walk beats a library search that has to be called first.
    qsizetype commaAt() const
    {
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            for (qsizetype i = 0; i < m_rest.size(); ++i) {
                if (m_rest[i] == ',')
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
