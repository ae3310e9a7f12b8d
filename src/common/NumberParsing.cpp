#include "Conversions.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace {

// The readers below work on the characters of a QString and on the bytes of a file alike: every
// character they look for is ASCII, and a byte of 0x80 or above is no digit, as its character is not.
char16_t unitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t unitAt(QByteArrayView text, qsizetype i)
{
    return static_cast<unsigned char>(text[i]);
}

bool isAsciiDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

int hexDigitValue(char16_t c)
{
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int errorPosition(qsizetype index)
{
    return static_cast<int>(std::min<qsizetype>(index + 1, std::numeric_limits<int>::max()));
}

// A real number checked by readReal, in the form from_chars takes: "[-]digits[.digits][e[-]digits]".
struct RealText
{
    QVarLengthArray<char, 64> ascii;
    // The decimal order of magnitude, roughly: only its sign is used, to tell an overflow from an
    // underflow when the value is out of the double's range.
    qint64 order = 0;
};

double toDouble(const RealText& real)
{
    double value = 0;
    const char* begin = real.ascii.constData();
    const auto result = std::from_chars(begin, begin + real.ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = real.order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return real.ascii.first() == '-' ? -value : value;
    }
    return value;
}

// Reads "[sign]digits[separator digits][e[sign]digits]" from index `i` on, with digits on at least
// one side of the separator. Returns true when the form is complete; `i` is left on the first
// character that does not belong to it. `wholeDigits` collects the mantissa digits as one whole
// number, sign and separator disregarded.
template <typename View>
bool readReal(View texto, qsizetype& i, char16_t separator, RealText& real, double& wholeDigits)
{
    const qsizetype n = texto.size();
    if (i < n && (unitAt(texto, i) == '+' || unitAt(texto, i) == '-')) {
        if (unitAt(texto, i) == '-')
            real.ascii.append('-');
        ++i;
    }
    int digits = 0;
    bool significant = false;
    auto takeDigit = [&](char16_t c, bool fraction) {
        wholeDigits = wholeDigits * 10 + (c - '0');
        real.ascii.append(static_cast<char>(c));
        significant = significant || c != '0';
        if (significant && !fraction)
            ++real.order;
        else if (!significant && fraction)
            --real.order;
        ++digits;
    };
    for (; i < n && isAsciiDigit(unitAt(texto, i)); ++i)
        takeDigit(unitAt(texto, i), false);
    if (i < n && unitAt(texto, i) == separator) {
        real.ascii.append('.');
        ++i;
        for (; i < n && isAsciiDigit(unitAt(texto, i)); ++i)
            takeDigit(unitAt(texto, i), true);
    }
    if (digits == 0)
        return false;
    if (i < n && (unitAt(texto, i) == 'e' || unitAt(texto, i) == 'E')) {
        real.ascii.append('e');
        ++i;
        bool negative = false;
        if (i < n && (unitAt(texto, i) == '+' || unitAt(texto, i) == '-')) {
            negative = unitAt(texto, i) == '-';
            real.ascii.append(negative ? '-' : '+');
            ++i;
        }
        if (i >= n || !isAsciiDigit(unitAt(texto, i)))
            return false;
        qint64 exponent = 0;
        for (; i < n && isAsciiDigit(unitAt(texto, i)); ++i) {
            real.ascii.append(static_cast<char>(unitAt(texto, i)));
            // Held far beyond any double's range, where only its sign still matters.
            exponent = std::min<qint64>(exponent * 10 + (unitAt(texto, i) - '0'), 1'000'000'000);
        }
        real.order += negative ? -exponent : exponent;
    }
    if (!significant)
        real.order = 0;
    return true;
}

template <typename View> int readInteger(View texto, qint32& valor)
{
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && unitAt(texto, i) == ' ')
        ++i;
    bool negative = false;
    if (i < n && (unitAt(texto, i) == '+' || unitAt(texto, i) == '-')) {
        negative = unitAt(texto, i) == '-';
        ++i;
    }
    int base = 10;
    if (i < n && (unitAt(texto, i) == '$' || unitAt(texto, i) == 'x' || unitAt(texto, i) == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && unitAt(texto, i) == '0' && (unitAt(texto, i + 1) == 'x' || unitAt(texto, i + 1) == 'X')) {
        base = 16;
        i += 2;
    }

    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 magnitude = 0;
    // On an error the digits read so far are the value; only "-2147483648" can exceed qint32
    // there, and it is held at the largest value rather than wrapped.
    auto fail = [&](qsizetype at) {
        valor = static_cast<qint32>(std::min<qint64>(magnitude, std::numeric_limits<qint32>::max()));
        return errorPosition(at);
    };
    const qsizetype firstDigit = i;
    for (; i < n; ++i) {
        const char16_t c = unitAt(texto, i);
        const int digit = base == 16 ? hexDigitValue(c) : (isAsciiDigit(c) ? c - '0' : -1);
        if (digit < 0)
            break;
        if (magnitude * base + digit > limit)
            return fail(i);
        magnitude = magnitude * base + digit;
    }
    if (i == firstDigit || i < n)
        return fail(i);
    valor = static_cast<qint32>(negative ? -magnitude : magnitude);
    return 0;
}

template <typename View> int readNumber(View texto, double& valor)
{
    qsizetype i = 0;
    while (i < texto.size() && unitAt(texto, i) == ' ')
        ++i;
    RealText real;
    double wholeDigits = 0;
    if (!readReal(texto, i, '.', real, wholeDigits) || i < texto.size()) {
        valor = wholeDigits;
        return errorPosition(i);
    }
    valor = toDouble(real);
    return 0;
}

// What the working file holds, "[-]digits[.digits]" with at most 15 digits, read without the
// general reader: the digits make a whole number below 2^53, exact in a double, and one division
// by an exact power of ten rounds once, to the nearest double, as from_chars does. Any other
// text is left to the general reader.
bool readShortDecimal(QByteArrayView texto, double& valor)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = texto.data();
    const char* const end = p + texto.size();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    quint64 mantissa = 0;
    int digits = 0;
    int decimals = 0;
    for (; p < end && isAsciiDigit(char16_t(*p)); ++p, ++digits)
        mantissa = mantissa * 10 + quint64(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && isAsciiDigit(char16_t(*p)); ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + quint64(*p - '0');
    }
    if (p != end || digits == 0 || digits > 15)
        return false;
    const double value = double(mantissa) / kPowers[decimals];
    valor = negative ? -value : value;
    return true;
}

} // namespace

int le_numero(const QString& texto, qint32& valor)
{
    return readInteger(QStringView(texto), valor);
}

int le_numero(const QString& texto, double& valor)
{
    return readNumber(QStringView(texto), valor);
}

int parseNumber(QByteArrayView texto, qint32& valor)
{
    // Plain digits, as codes mostly are, read at once: nine of them cannot overflow.
    if (!texto.isEmpty() && texto.size() <= 9) {
        qint32 value = 0;
        qsizetype i = 0;
        for (; i < texto.size() && isAsciiDigit(char16_t(texto[i])); ++i)
            value = value * 10 + (texto[i] - '0');
        if (i == texto.size()) {
            valor = value;
            return 0;
        }
    }
    return readInteger(texto, valor);
}

int parseNumber(QByteArrayView texto, double& valor)
{
    if (readShortDecimal(texto, valor))
        return 0;
    return readNumber(texto, valor);
}

double le_numero_local(const QString& texto, double padrao)
{
    const QString text = retira_brancos(texto);
    qsizetype i = 0;
    RealText real;
    double wholeDigits = 0;
    if (!readReal(QStringView(text), i, kDecimalSeparator.unicode(), real, wholeDigits) || i < text.size())
        return padrao;
    return toDouble(real);
}
