#include "AnsiText.h"

#include <algorithm>
#include <array>

namespace {

// Code points of bytes 0x80..0x9F. The five bytes Windows-1252 leaves undefined map to the C1
// control of the same value, as Windows itself does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

qsizetype encodeAnsi(QStringView text, char* out, qsizetype capacity)
{
    char* p = out;
    char* const full = out + capacity;
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    for (; c < end && p < full; ++c) {
        if (*c < 0x80) {
            *p++ = static_cast<char>(*c);
        } else if (QChar::isHighSurrogate(*c) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            // A character outside the basic plane is one character to the user: one "?".
            *p++ = '?';
            ++c;
        } else {
            *p++ = encodeOne(*c);
        }
    }
    return p - out;
}

void appendAnsi(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    // A character never takes more than one byte.
    out.resize(start + text.size());
    out.truncate(start + encodeAnsi(text, out.data() + start, text.size()));
}

QByteArray toAnsi(const QString& text)
{
    QByteArray out;
    appendAnsi(out, text);
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    // Without a byte of 0x80..0x9F the text is Latin-1, which Qt widens faster than this loop.
    if (!bytes.isEmpty() &&
        std::none_of(bytes.begin(), bytes.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xE0) == 0x80; }))
        return QString::fromLatin1(bytes.data(), bytes.size());
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* data = reinterpret_cast<char16_t*>(out.data());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *data++ = (b >= 0x80 && b < 0xA0) ? kHighTable[b - 0x80] : char16_t(b);
    }
    return out;
}

QString shortString(const QString& text, int maxLength)
{
    return fromAnsi(toAnsi(text).left(maxLength));
}
