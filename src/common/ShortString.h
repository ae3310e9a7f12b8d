#pragma once

#include "common/AnsiText.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstring>

// Copies a field's few bytes, at most Max, by moves of fixed sizes that overlap where the size
// falls between them. A copy whose size is known only at run time can be compiled into a string
// move or a loop, whose start-up costs more than the bytes of a field. Only the moves a field of
// Max bytes can need are compiled in.
template <int Max> void copyFieldBytes(char* to, const char* from, qsizetype size)
{
    if (size > Max) {
        std::memcpy(to, from, size_t(size));
        return;
    }
    if constexpr (Max > 32) {
        if (size > 32) {
            std::memcpy(to, from, 32);
            std::memcpy(to + size - 32, from + size - 32, 32);
            return;
        }
    }
    if constexpr (Max >= 16) {
        if (size >= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
            return;
        }
    }
    if constexpr (Max >= 8) {
        if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
            return;
        }
    }
    if constexpr (Max >= 4) {
        if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
            return;
        }
    }
    for (qsizetype i = 0; i < size; ++i)
        to[i] = from[i];
}

// A text field of at most N single-byte Windows-1252 characters, held inline as the files hold it.
// Rows of the tables copy it without the heap; it becomes a QString only where it is shown.
// Assigning a QString stores what such a field keeps of it: an unmappable character becomes "?"
// and the rest is cut at N bytes, without notice.
template <int N> class ShortString
{
    static_assert(N > 0 && N < 256, "the length is kept in one byte");

public:
    static constexpr int Capacity = N;

    ShortString() = default;
    ShortString(const QString& text) { assign(text); }

    // The field as a file line holds it: the bytes as they stand, cut at N.
    static ShortString fromBytes(QByteArrayView bytes)
    {
        ShortString s;
        s.setBytes(bytes);
        return s;
    }

    void setBytes(QByteArrayView bytes)
    {
        // The size copied is the one bounded here: read back from the byte it is kept in, GCC's
        // optimiser loses the bound and warns of a copy past the field.
        const qsizetype size = bytes.size() < N ? bytes.size() : N;
        m_size = quint8(size);
        copyFieldBytes<N>(m_bytes, bytes.data(), size);
    }

    void assign(QStringView text) { m_size = quint8(encodeAnsi(text, m_bytes, N)); }

    QByteArrayView bytes() const { return QByteArrayView(m_bytes, m_size); }
    // Bytes 0x80..0x9F are the Windows-1252 letters and signs, not Latin-1 controls.
    QString toString() const { return fromAnsi(bytes()); }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    // The bytes, so only the field as stored is compared, never a longer text it was assigned.
    friend bool operator==(const ShortString& a, const ShortString& b)
    {
        return a.m_size == b.m_size && std::memcmp(a.m_bytes, b.m_bytes, a.m_size) == 0;
    }
    // A comparison with a QString would cut the QString first and hide a difference: compare
    // toString() instead.
    friend bool operator==(const ShortString&, const QString&) = delete;

private:
    quint8 m_size = 0;
    // Only the first m_size bytes are ever read.
    char m_bytes[N];
};
