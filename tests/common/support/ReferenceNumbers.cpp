// The number routines as they were before the files' fast path, kept unchanged so that every new
// routine can be checked against them on many values: printf's digits, then rounding on the text.
#include "ReferenceNumbers.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace {

constexpr int kMaxWidth = 255;

// A non-negative decimal number as a digit string: the first digit has the place value
// 10^exponent, the following ones one place less each. No digits means zero.
struct Decimal
{
    QByteArray digits;
    int exponent = 0;
};

// The magnitude written with `significant` digits, rounded to nearest by the C library. This is
// the only place where binary floating point is involved; all later rounding works on the text.
Decimal toDecimal(double magnitude, int significant)
{
    Decimal d;
    if (magnitude == 0)
        return d;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
    const char* p = buffer;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits.append(*p);
    }
    if (*p == 'e')
        d.exponent = std::atoi(p + 1);
    return d;
}

// Keeps the first `keep` digits and rounds half up on the first one dropped.
void roundHalfUp(Decimal& d, qint64 keep)
{
    if (keep >= d.digits.size())
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (!up) {
        return;
    }
    qsizetype i = d.digits.size() - 1;
    while (i >= 0 && d.digits.at(i) == '9') {
        d.digits[i] = '0';
        --i;
    }
    if (i >= 0) {
        d.digits[i] = static_cast<char>(d.digits.at(i) + 1);
    } else {
        // Every kept digit was a 9 (or none was kept): the carry opens a new leading place.
        d.digits.prepend('1');
        ++d.exponent;
    }
}

bool isZero(const Decimal& d)
{
    return std::all_of(d.digits.cbegin(), d.digits.cend(), [](char c) { return c == '0'; });
}

char digitAt(const Decimal& d, qint64 index)
{
    return index >= 0 && index < d.digits.size() ? d.digits.at(index) : '0';
}

// The value rounded half up to `decimals` places.
Decimal roundedFixed(double magnitude, int decimals)
{
    Decimal d = toDecimal(magnitude, 18);
    if (!d.digits.isEmpty())
        roundHalfUp(d, qint64(d.exponent) + decimals + 1);
    if (isZero(d))
        d.digits.clear();
    return d;
}

// The integer digits without leading zeros: empty for a value below 1.
QByteArray integerDigits(const Decimal& d)
{
    QByteArray out;
    if (d.digits.isEmpty() || d.exponent < 0)
        return out;
    for (qint64 i = 0; i <= d.exponent; ++i)
        out.append(digitAt(d, i));
    return out;
}

QByteArray decimalDigits(const Decimal& d, int decimals)
{
    QByteArray out;
    if (decimals <= 0)
        return out;
    out.reserve(decimals);
    for (qint64 place = 1; place <= decimals; ++place)
        out.append(d.digits.isEmpty() ? '0' : digitAt(d, qint64(d.exponent) + place));
    return out;
}

QString padded(const QString& text, int largura)
{
    const int width = std::min(largura, kMaxWidth);
    return text.size() < width ? QString(width - text.size(), QLatin1Char(' ')) + text : text;
}

// NaN and the infinities cannot be rounded; they are written by name.
bool notFinite(double x, QString& text)
{
    if (std::isnan(x))
        text = QStringLiteral("NAN");
    else if (std::isinf(x))
        text = x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    else
        return false;
    return true;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexDigitValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

int errorPosition(qsizetype index)
{
    return static_cast<int>(std::min<qsizetype>(index + 1, std::numeric_limits<int>::max()));
}

// A real number checked by readReal, in the form from_chars takes: "[-]digits[.digits][e[-]digits]".
struct RealText
{
    QByteArray ascii;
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
        return real.ascii.startsWith('-') ? -value : value;
    }
    return value;
}

// Reads "[sign]digits[separator digits][e[sign]digits]" from index `i` on, with digits on at least
// one side of the separator. Returns true when the form is complete; `i` is left on the first
// character that does not belong to it. `wholeDigits` collects the mantissa digits as one whole
// number, sign and separator disregarded.
bool readReal(const QString& texto, qsizetype& i, QChar separator, RealText& real, double& wholeDigits)
{
    const qsizetype n = texto.size();
    if (i < n && (texto.at(i) == QLatin1Char('+') || texto.at(i) == QLatin1Char('-'))) {
        if (texto.at(i) == QLatin1Char('-'))
            real.ascii.append('-');
        ++i;
    }
    int digits = 0;
    bool significant = false;
    auto takeDigit = [&](QChar c, bool fraction) {
        wholeDigits = wholeDigits * 10 + (c.unicode() - '0');
        real.ascii.append(static_cast<char>(c.unicode()));
        significant = significant || c != QLatin1Char('0');
        if (significant && !fraction)
            ++real.order;
        else if (!significant && fraction)
            --real.order;
        ++digits;
    };
    for (; i < n && isAsciiDigit(texto.at(i)); ++i)
        takeDigit(texto.at(i), false);
    if (i < n && texto.at(i) == separator) {
        real.ascii.append('.');
        ++i;
        for (; i < n && isAsciiDigit(texto.at(i)); ++i)
            takeDigit(texto.at(i), true);
    }
    if (digits == 0)
        return false;
    if (i < n && (texto.at(i) == QLatin1Char('e') || texto.at(i) == QLatin1Char('E'))) {
        real.ascii.append('e');
        ++i;
        bool negative = false;
        if (i < n && (texto.at(i) == QLatin1Char('+') || texto.at(i) == QLatin1Char('-'))) {
            negative = texto.at(i) == QLatin1Char('-');
            real.ascii.append(negative ? '-' : '+');
            ++i;
        }
        if (i >= n || !isAsciiDigit(texto.at(i)))
            return false;
        qint64 exponent = 0;
        for (; i < n && isAsciiDigit(texto.at(i)); ++i) {
            real.ascii.append(static_cast<char>(texto.at(i).unicode()));
            // Held far beyond any double's range, where only its sign still matters.
            exponent = std::min<qint64>(exponent * 10 + (texto.at(i).unicode() - '0'), 1'000'000'000);
        }
        real.order += negative ? -exponent : exponent;
    }
    if (!significant)
        real.order = 0;
    return true;
}

} // namespace

QString referenceNumFixo(double x, int largura, int casas)
{
    QString text;
    if (notFinite(x, text))
        return padded(text, largura);
    casas = std::max(casas, 0);
    const Decimal d = roundedFixed(std::fabs(x), casas);
    QByteArray ascii = integerDigits(d);
    if (ascii.isEmpty())
        ascii = "0";
    if (casas > 0)
        ascii += '.' + decimalDigits(d, casas);
    if (x < 0)
        ascii.prepend('-');
    return padded(QString::fromLatin1(ascii), largura);
}

int referenceLeNumero(const QString& texto, qint32& valor)
{
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && texto.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (texto.at(i) == QLatin1Char('+') || texto.at(i) == QLatin1Char('-'))) {
        negative = texto.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n &&
        (texto.at(i) == QLatin1Char('$') || texto.at(i) == QLatin1Char('x') || texto.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && texto.at(i) == QLatin1Char('0') &&
               (texto.at(i + 1) == QLatin1Char('x') || texto.at(i + 1) == QLatin1Char('X'))) {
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
        const int digit =
            base == 16 ? hexDigitValue(texto.at(i)) : (isAsciiDigit(texto.at(i)) ? texto.at(i).unicode() - '0' : -1);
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

int referenceLeNumero(const QString& texto, double& valor)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' '))
        ++i;
    RealText real;
    double wholeDigits = 0;
    if (!readReal(texto, i, QLatin1Char('.'), real, wholeDigits) || i < texto.size()) {
        valor = wholeDigits;
        return errorPosition(i);
    }
    valor = toDouble(real);
    return 0;
}
