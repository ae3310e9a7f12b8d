/*
 * Reads a price from Brazilian text or from a sheet's number into one form: whole digits, a point
 * and four decimals. Text is stripped of its currency mark and sign, split at the comma, checked
 * part by part and put together as digits, never passing through a double. Numbers are scaled to
 * whole ten thousandths instead. Either way the result holds a text or a reason for refusal, and
 * blank text gives neither.
 */
#include "products/PriceReading.h"

#include "products/TypedEntry.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

const QString kNotANumber = QStringLiteral("o preço não é um número");
const QString kAmbiguous = QStringLiteral("preço ambíguo: escreva com vírgula (0,125) ou sem ponto (125)");
const QString kNegative = QStringLiteral("o preço é negativo");
const QString kTooManyDigits = QStringLiteral("o preço tem mais de 11 dígitos antes da vírgula");
const QString kTooManyDecimals = QStringLiteral("o preço tem mais de 4 casas decimais");

// Ten thousandths: prices keep four decimals.
constexpr qint64 kScale = 10000;
// The first value with twelve whole digits.
constexpr double kPriceLimit = 1e11;

// The text the price edit would be given: whole digits, a point and four decimals.
QString priceText(QStringView whole, QStringView decimals)
{
    // The last digit stays even when it is zero: "007" becomes "7" and "000" becomes "0".
    while (whole.size() > 1 && whole.front() == QLatin1Char('0'))
        whole = whole.mid(1);
    QString text = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    text += QLatin1Char('.');
    text += decimals;
    while (text.size() - text.indexOf(QLatin1Char('.')) - 1 < kPriceDecimals)
        text += QLatin1Char('0');
    return text;
}

// The whole part of a Brazilian number: plain digits, or groups of three after a "." ("1.234.567").
bool readWholePart(QStringView text, QString& digits)
{
    // An empty whole part passes, so ",50" reads as "0.5000"; the caller turns away a lone comma
    // itself.
    if (text.isEmpty() || isAsciiDigits(text)) {
        digits = text.toString();
        return true;
    }
    const QList<QStringView> groups = text.split(QLatin1Char('.'));
    // The first group has one to three digits and the others exactly three: "1.234.567" passes,
    // "1234.567" and "1.23.456" do not.
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return false;
    digits.clear();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!isAsciiDigits(groups.at(i)) || (i > 0 && groups.at(i).size() != 3))
            return false;
        // On a later failure digits keeps the groups read so far, so it counts only when true is
        // returned.
        digits += groups.at(i);
    }
    return true;
}

} // namespace

bool isAsciiDigits(QStringView text)
{
    // Empty is not a number here, which also refuses the empty group in "1..234"; callers that
    // accept an empty part test for it first.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

PriceReading readPriceText(const QString& written)
{
    QString text = written.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(QLatin1String("R$"), Qt::CaseInsensitive))
        text = text.mid(2).trimmed();
    // The sign is looked for after the currency mark: "R$ -5" is negative, while "-R$ 5" is not a
    // number.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text = text.mid(1).trimmed();

    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Both parts are views into text, so text must not change from here on.
    const QStringView whole = comma < 0 ? QStringView(text) : QStringView(text).left(comma);
    const QStringView decimals = comma < 0 ? QStringView() : QStringView(text).mid(comma + 1);
    // "0.125", "12.990" and "2.5" read either way: one "." is a thousands separator only where a
    // decimal comma follows it, and a wrong reading here would put a thousandfold price in a proposal.
    if (comma < 0 && whole.count(QLatin1Char('.')) == 1) {
        // "12.990" is called ambiguous, while "12.x" or a lone "." is not a number at all.
        const bool priceCharacters = std::all_of(whole.cbegin(), whole.cend(), [](QChar c) {
            return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        });
        return {QString(), priceCharacters && whole.size() > 1 ? kAmbiguous : kNotANumber};
    }
    QString wholeDigits;
    // A text left empty once "R$" or "-" is taken off is refused here, unlike a blank one. "5,"
    // passes with no decimals, and "1,2,3" fails because its decimals hold a comma.
    if (text.isEmpty() || text == QLatin1String(",") || !readWholePart(whole, wholeDigits) ||
        (!decimals.isEmpty() && !isAsciiDigits(decimals)))
        return {QString(), kNotANumber};
    const auto nonZero = [](QChar c) { return c != QLatin1Char('0'); };
    // Only a minus before a nonzero digit is refused: "-0,00" reads as "0.0000".
    if (negative && (std::any_of(wholeDigits.cbegin(), wholeDigits.cend(), nonZero) ||
                     std::any_of(decimals.cbegin(), decimals.cend(), nonZero)))
        return {QString(), kNegative};
    // Leading zeros do not count towards the limit: "000000000012" has two significant digits.
    QStringView significant = wholeDigits;
    while (!significant.isEmpty() && significant.front() == QLatin1Char('0'))
        significant = significant.mid(1);
    if (significant.size() > kPriceIntegerDigits)
        return {QString(), kTooManyDigits};
    if (decimals.size() > kPriceDecimals)
        return {QString(), kTooManyDecimals};
    return {priceText(wholeDigits, decimals), QString()};
}

PriceReading readPriceNumber(double value)
{
    // This comes first because NaN would pass both comparisons below and has no rounded value.
    if (!std::isfinite(value))
        return {QString(), kNotANumber};
    if (value < 0)
        return {QString(), kNegative};
    if (value >= kPriceLimit)
        return {QString(), kTooManyDigits};
    // A formula leaves 13.200000000000001 for 13.2: the nearest four-decimal number stands for the
    // cell when it lies within a hair of it.
    const qint64 scaled = std::llround(value * double(kScale));
    // 13.200000000000001 scales to 132000 and lies close enough to 13.2; 0.12345 is about 0.00005
    // from its nearest neighbour and is refused.
    if (std::fabs(value - double(scaled) / double(kScale)) > 1e-9)
        return {QString(), kTooManyDecimals};
    // The zero padding keeps the decimals in place: 13.05 scales to 130500, whose remainder 500
    // must be written "0500".
    const QString decimals = QStringLiteral("%1").arg(scaled % kScale, kPriceDecimals, 10, QLatin1Char('0'));
    return {QString::number(scaled / kScale) + QLatin1Char('.') + decimals, QString()};
}
