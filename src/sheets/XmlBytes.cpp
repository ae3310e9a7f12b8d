/*
 * Writes text and numbers as UTF-8 into a buffer that is larger than its content. m_used marks
 * where the written part ends: a write asks for space first, fills it and moves m_used, and take()
 * cuts off the spare bytes and hands the buffer over. Numbers go through std::to_chars inside a
 * checked range and through Qt outside it. xmlCarries and xmlSafe apply one rule about characters,
 * the first to test a text and the second to filter it.
 */
#include "sheets/XmlBytes.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Where std::to_chars and Qt's conversion were checked to agree digit for digit; other values go
// through Qt, which is slower but rare in a bid.
constexpr double kFastLow = 1e-4;
constexpr double kFastHigh = 1e15;
// Below it a double lies far closer to its shortest digits than half a unit of the fourth decimal,
// so those digits padded with zeros are the value rounded.
constexpr double kPaddedHigh = 1e9;

// Zero is let in by name because it lies below kFastLow. Negative values, -0.0 included, stay out:
// the grouping loop in appendBrazilian takes everything before the point for digits and would turn
// "-123456" into "-.123.456".
bool fastRange(double value)
{
    return std::isfinite(value) && !std::signbit(value) && (value == 0 || (value >= kFastLow && value < kFastHigh));
}

const QLocale& brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace

XmlBytes::XmlBytes(qsizetype expectedSize)
{
    m_bytes.resize(std::max<qsizetype>(expectedSize, 64));
}

// Doubling keeps many small writes cheap; the second term serves a write larger than that. With 64
// bytes and 60 used, 10 more give 128, while 300 more give 360. The buffer may move, so a pointer
// from an earlier room() is no longer valid.
void XmlBytes::grow(qsizetype bytes)
{
    m_bytes.resize(std::max(m_bytes.size() * 2, m_used + bytes));
}

void XmlBytes::integer(qint64 value)
{
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // space.
    char* at = room(24);
    m_used = std::to_chars(at, at + 24, value).ptr - m_bytes.data();
}

void XmlBytes::escaped(QStringView text, bool asQt)
{
    // "&quot;" is the longest a UTF-16 unit can become.
    char* at = room(text.size() * 6);
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    for (; c != end; ++c) {
        const char16_t u = *c;
        if (u < 0x80) {
            switch (u) {
            case u'<':
                std::memcpy(at, "&lt;", 4);
                at += 4;
                break;
            case u'>':
                std::memcpy(at, "&gt;", 4);
                at += 4;
                break;
            case u'&':
                std::memcpy(at, "&amp;", 5);
                at += 5;
                break;
            case u'"':
                if (asQt) {
                    std::memcpy(at, "&quot;", 6);
                    at += 6;
                } else {
                    *at++ = '"';
                }
                break;
            default:
                // Qt's way drops the control characters here but keeps carriage return, which
                // refused() does not accept.
                if (!asQt || u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r')
                    *at++ = char(u);
                break;
            }
        } else if (u < 0x800) {
            *at++ = char(0xC0 | (u >> 6));
            *at++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && c + 1 != end && QChar::isLowSurrogate(c[1])) {
            // U+1F600 arrives as D83D DE00 and leaves as F0 9F 98 80. The extra step over c keeps
            // the second half from being read as a lone surrogate.
            const char32_t code = QChar::surrogateToUcs4(u, c[1]);
            ++c;
            *at++ = char(0xF0 | (code >> 18));
            *at++ = char(0x80 | ((code >> 12) & 0x3F));
            *at++ = char(0x80 | ((code >> 6) & 0x3F));
            *at++ = char(0x80 | (code & 0x3F));
        } else if (asQt && (QChar::isSurrogate(u) || u >= 0xFFFE)) {
            continue; // XML cannot carry it
        } else {
            *at++ = char(0xE0 | (u >> 12));
            *at++ = char(0x80 | ((u >> 6) & 0x3F));
            *at++ = char(0x80 | (u & 0x3F));
        }
    }
    m_used = at - m_bytes.data();
}

QByteArray XmlBytes::take()
{
    m_bytes.truncate(m_used);
    m_used = 0;
    return std::move(m_bytes);
}

namespace {

bool refused(char16_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF;
}

} // namespace

bool xmlCarries(QStringView text)
{
    // A proper pair is stepped over as one character, so a surrogate that reaches the second test
    // is alone. Empty text passes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(u) || refused(u))
            return false;
    }
    return true;
}

QString xmlSafe(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // Keeps exactly what xmlCarries accepts, so the result passes that test; the two loops have to
    // change together.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (!c.isSurrogate() && !refused(c.unicode())) {
            out += c;
        }
    }
    return out;
}

void appendShortest(XmlBytes& out, double value)
{
    if (!fastRange(value)) {
        out.raw(QString::number(value, 'g', QLocale::FloatingPointShortest).toLatin1());
        return;
    }
    char digits[32];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.raw(QByteArrayView(digits, end - digits));
}

void appendBrazilian(XmlBytes& out, double value, int decimals)
{
    char digits[40];
    const char* end =
        fastRange(value) ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr : digits;
    const char* const point = std::find(static_cast<const char*>(digits), end, '.');
    const qsizetype shortestDecimals = point == end ? 0 : end - point - 1;
    // The shortest digits cut to fewer places could round differently from the exact binary value
    // (a tie, for one), and a large value's padding could hide digits: Qt decides those.
    if (end == digits || (decimals != QLocale::FloatingPointShortest &&
                          (decimals > 4 || shortestDecimals > decimals || value >= kPaddedHigh))) {
        out.text(brazil().toString(value, 'f', decimals));
        return;
    }
    char text[64];
    char* at = text;
    const qsizetype integerDigits = point - digits;
    // A point goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5. The test on i keeps 123 from starting with a point.
    for (qsizetype i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0)
            *at++ = '.';
        *at++ = digits[i];
    }
    // FloatingPointShortest is a marker, not a count, so it is replaced before the loop. 1234.5
    // with 2 places has one decimal of its own and gets one zero: 1.234,50.
    const qsizetype places = decimals == QLocale::FloatingPointShortest ? shortestDecimals : decimals;
    if (places > 0) {
        *at++ = ',';
        for (qsizetype i = 0; i < places; ++i)
            *at++ = i < shortestDecimals ? point[1 + i] : '0';
    }
    out.raw(QByteArrayView(text, at - text));
}
