#include "Conversions.h"

#include <QByteArray>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The fixed-point text of num_fixo without its padding, written straight into `out`. The 18
// significant digits come from to_chars, which rounds exactly as the C library's printf does (to
// nearest, ties to even), so the text is the same as through toDecimal and roundHalfUp.
void appendFixedDigits(QByteArray& out, double x, int casas)
{
    constexpr int kSignificant = 18;
    const double magnitude = std::fabs(x);
    char text[kShortFixedLength];
    if (const char* end = writeShortFixed(text, x, casas)) {
        out.append(text, end - text);
        return;
    }
    char digits[kSignificant];
    int count = 0;
    int exponent = 0;
    if (magnitude != 0) {
        char buffer[48];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, kSignificant - 1);
        // "d.ddddddddddddddddde[+-]x..."
        digits[0] = buffer[0];
        std::memcpy(digits + 1, buffer + 2, kSignificant - 1);
        count = kSignificant;
        const char* e = buffer + kSignificant + 1;
        std::from_chars(e + 1 + (e[1] == '+'), result.ptr, exponent);
    }
    // Half up on the first digit dropped; a carry through every kept digit opens a new place.
    const qint64 keep = qint64(exponent) + casas + 1;
    if (count > 0 && keep < count) {
        if (keep < 0) {
            count = 0;
        } else {
            const bool up = digits[keep] >= '5';
            count = int(keep);
            if (up) {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    std::memmove(digits + 1, digits, size_t(count));
                    digits[0] = '1';
                    ++count;
                    ++exponent;
                }
            }
        }
    }
    if (std::all_of(digits, digits + count, [](char c) { return c == '0'; }))
        count = 0;
    auto digitAt = [&](qint64 index) { return index >= 0 && index < count ? digits[index] : '0'; };

    const qint64 integerLength = count > 0 && exponent >= 0 ? qint64(exponent) + 1 : 1;
    const qint64 length = (x < 0 ? 1 : 0) + integerLength + (casas > 0 ? 1 + qint64(casas) : 0);
    const qsizetype start = out.size();
    out.resize(start + length);
    char* p = out.data() + start;
    if (x < 0)
        *p++ = '-';
    if (count > 0 && exponent >= 0) {
        for (qint64 i = 0; i <= exponent; ++i)
            *p++ = digitAt(i);
    } else {
        *p++ = '0';
    }
    if (casas > 0) {
        *p++ = '.';
        for (qint64 place = 1; place <= casas; ++place)
            *p++ = digitAt(qint64(exponent) + place);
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

} // namespace

char* writeShortFixed(char* out, double x, int casas)
{
    __extension__ typedef unsigned __int128 Wide;
    static constexpr quint64 kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (casas < 0 || casas > 6)
        return nullptr;
    const double magnitude = std::fabs(x);
    quint64 rounded = 0;
    // Whole numbers told by a round trip through an integer, which the processor does in two steps
    // where floor() is a library call.
    if (magnitude < 1e17 && double(quint64(magnitude)) == magnitude) {
        // A whole number below 10^17 is exact in 18 digits and has only zeros after its point:
        // nothing to round. Quantities mostly are such numbers.
        if (magnitude * double(kPowers[casas]) >= 1e18) {
            char* p = out;
            if (x < 0)
                *p++ = '-';
            p = std::to_chars(p, p + 18, quint64(magnitude)).ptr;
            if (casas > 0) {
                *p++ = '.';
                p = std::fill_n(p, casas, '0');
            }
            return p;
        }
        rounded = quint64(magnitude) * kPowers[casas];
    } else {
        // Below 10^9, x * 10^casas is worked out exactly in integers, as mantissa / 2^shift, and
        // rounded half up. That differs from rounding its 18 significant digits only where it
        // lies within 10^(casas - 9) of a half; such values take the decimal path.
        if (!(magnitude < 1e9) || magnitude < 0x1p-40)
            return nullptr;
        // A product that comes out whole in double, as 0.5 * 1000 does, is within 2^-4 of the
        // exact one below 10^15, and the 18 digits move it by less than 0.01: it is the answer.
        const double product = magnitude * double(kPowers[casas]);
        if (double(quint64(product)) == product) {
            rounded = quint64(product);
        } else {
            const auto bits = std::bit_cast<quint64>(magnitude);
            const int shift = 1075 - int(bits >> 52);
            const Wide scaled = Wide((bits & ((quint64(1) << 52) - 1)) | (quint64(1) << 52)) * kPowers[casas];
            const Wide whole = scaled >> shift;
            const Wide twiceRest = (scaled - (whole << shift)) << 1;
            const Wide one = Wide(1) << shift;
            const Wide distance = twiceRest > one ? twiceRest - one : one - twiceRest;
            // distance * 10^9 / 10^casas, without a division: 10^casas divides 10^9.
            static constexpr quint64 kToNine[] = {1000000000, 100000000, 10000000, 1000000, 100000, 10000, 1000};
            if (distance * kToNine[casas] <= (one << 1))
                return nullptr;
            rounded = quint64(whole) + (twiceRest > one ? 1 : 0);
        }
    }
    char* p = out;
    if (x < 0)
        *p++ = '-';
    p = std::to_chars(p, p + 20, rounded / kPowers[casas]).ptr;
    if (casas > 0) {
        *p++ = '.';
        quint64 decimals = rounded % kPowers[casas];
        for (int i = casas - 1; i >= 0; --i) {
            p[i] = char('0' + decimals % 10);
            decimals /= 10;
        }
        p += casas;
    }
    return p;
}

QString retira_brancos(const QString& v_texto)
{
    qsizetype end = v_texto.size();
    while (end > 0 && v_texto.at(end - 1) == QLatin1Char(' '))
        --end;
    qsizetype start = 0;
    while (start < end && v_texto.at(start) == QLatin1Char(' '))
        ++start;
    return v_texto.mid(start, end - start);
}

QString ponto_virgula(const QString& v_texto)
{
    QString out = v_texto;
    const qsizetype i = out.indexOf(QLatin1Char('.'));
    if (i >= 0)
        out[i] = QLatin1Char(',');
    return out;
}

QString virgula_ponto(const QString& v_texto)
{
    QString out = v_texto;
    const qsizetype i = out.indexOf(QLatin1Char(','));
    if (i >= 0)
        out[i] = QLatin1Char('.');
    return out;
}

QString num_fixo(double x, int largura, int casas)
{
    QString text;
    if (notFinite(x, text))
        return padded(text, largura);
    QByteArray ascii;
    appendFixedDigits(ascii, x, std::max(casas, 0));
    return padded(QString::fromLatin1(ascii), largura);
}

void appendFixed(QByteArray& out, double x, int casas)
{
    if (std::isnan(x))
        out += "NAN";
    else if (std::isinf(x))
        out += x < 0 ? "-INF" : "INF";
    else
        appendFixedDigits(out, x, std::max(casas, 0));
}

QString num_inteiro(qint32 n, int largura)
{
    return padded(QString::number(n), largura);
}

QString formata_mascara(double x, const QString& mascara)
{
    QString text;
    if (notFinite(x, text))
        return text;
    // An empty picture means the general format, as with the runtime this rule comes from.
    if (mascara.isEmpty())
        return num_geral(x);

    const qsizetype point = mascara.indexOf(QLatin1Char('.'));
    const QStringView integerMask = point < 0 ? QStringView(mascara) : QStringView(mascara).left(point);
    const QStringView decimalMask = point < 0 ? QStringView() : QStringView(mascara).mid(point + 1);
    const auto minimumDigits = integerMask.count(QLatin1Char('0'));
    const bool grouped = integerMask.contains(QLatin1Char(','));
    const auto required = decimalMask.count(QLatin1Char('0'));
    const auto decimals = static_cast<int>(required + decimalMask.count(QLatin1Char('#')));

    const Decimal d = roundedFixed(std::fabs(x), decimals);
    QByteArray integer = integerDigits(d);
    if (integer.size() < minimumDigits)
        integer.prepend(QByteArray(minimumDigits - integer.size(), '0'));
    QByteArray fraction = decimalDigits(d, decimals);
    qsizetype kept = fraction.size();
    while (kept > required && fraction.at(kept - 1) == '0')
        --kept;
    fraction.truncate(kept);

    // A value that rounds to zero shows no sign.
    if (x < 0 && !d.digits.isEmpty())
        text += QLatin1Char('-');
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (grouped && i > 0 && (integer.size() - i) % 3 == 0)
            text += kThousandsSeparator;
        text += QLatin1Char(integer.at(i));
    }
    if (!fraction.isEmpty())
        text += kDecimalSeparator + QString::fromLatin1(fraction);
    return text;
}

QString corta_duas_casas(const QString& texto)
{
    const qsizetype comma = texto.indexOf(QLatin1Char(','));
    return comma < 0 ? texto : texto.left(comma + 3);
}

QString num_geral(double x)
{
    QString text;
    if (notFinite(x, text))
        return text;
    if (x == 0)
        return QStringLiteral("0");

    Decimal d = toDecimal(std::fabs(x), 18);
    roundHalfUp(d, 15);
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);

    QByteArray integer;
    QByteArray fraction;
    QByteArray exponent;
    if (d.exponent >= -5 && d.exponent < 15) {
        integer = integerDigits(d);
        if (integer.isEmpty())
            integer = "0";
        if (d.exponent < 0)
            fraction = QByteArray(-d.exponent - 1, '0') + d.digits;
        else
            fraction = d.digits.mid(d.exponent + 1);
    } else {
        integer = d.digits.left(1);
        fraction = d.digits.mid(1);
        exponent = 'E' + QByteArray::number(d.exponent);
    }
    if (x < 0)
        text += QLatin1Char('-');
    text += QString::fromLatin1(integer);
    if (!fraction.isEmpty())
        text += kDecimalSeparator + QString::fromLatin1(fraction);
    return text + QString::fromLatin1(exponent);
}
