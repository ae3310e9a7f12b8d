/*
 * Turns the text of a code search into a number and finds the row of a product by code or by a
 * part of its name. The typed code is first scanned for 32-bit overflow and only then converted.
 * Both row searches run to the end of the counted rows instead of stopping at a match, so of rows
 * 2 and 5 with the same code, 5 is returned.
 */
#include "ProductLookup.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"

namespace {

int digitValue(char16_t c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Must accept the same blanks, sign and base prefixes as le_numero, or the two would judge
// different digits. Scanning stops at the first character that is no digit of the base, so "12A"
// is checked as 12.
bool digitsOverflow(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // The hexadecimal forms the whole-number reading also takes.
    int base = 10;
    if (i < text.size() &&
        (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // The negative side reaches one further: "-2147483648" fits, "2147483648" does not.
    const qint64 limit = negative ? qint64(2147483648LL) : qint64(2147483647LL);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i).unicode(), base);
        if (digit < 0)
            break;
        value = value * base + digit;
        // Tested after each digit, so value stays small enough that the next multiplication cannot
        // overflow 64 bits, however long the text.
        if (value > limit)
            return true;
    }
    return false;
}

// The counts outlive the unloaded tables, so a count of 500 over an empty table must give 0 rows.
qint32 rowCount(const QVector<dad_prod>& rows, qint32 count)
{
    return qBound<qint32>(0, count, qint32(rows.size()));
}

} // namespace

std::optional<qint32> searchedCode(const QString& text)
{
    if (digitsOverflow(text))
        return std::nullopt;
    qint32 codigo = 0;
    le_numero(text, codigo);
    return codigo;
}

qint32 lastRowWithCode(const QVector<dad_prod>& rows, qint32 count, qint32 codigo)
{
    qint32 found = -1;
    for (qint32 i = 0; i < rowCount(rows, count); ++i) {
        if (rows.at(i).codigo == codigo)
            found = i;
    }
    return found;
}

qint32 lastRowWithName(const QVector<dad_prod>& rows, qint32 count, const QString& text)
{
    // Every name contains the empty byte string, so without this the last row would match.
    if (text.isEmpty())
        return -1;
    // The names hold Windows-1252 bytes, one per character, so the text is looked for as bytes. A
    // character those bytes cannot hold is in no name; toAnsi would have made it a "?".
    const QByteArray bytes = toAnsi(text);
    if (fromAnsi(bytes) != text)
        return -1;
    qint32 found = -1;
    for (qint32 i = 0; i < rowCount(rows, count); ++i) {
        if (rows.at(i).nome.bytes().contains(bytes))
            found = i;
    }
    return found;
}
