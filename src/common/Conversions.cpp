/*
 * Trims blanks and swaps the decimal sign in number texts, working on copies.
 */
#include "Conversions.h"

QString retira_brancos(const QString& v_texto)
{
    qsizetype end = v_texto.size();
    // The end goes first and bounds the second loop, so a text of blanks only gives an empty
    // result.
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
    // Only the first one changes: "1.234.5" becomes "1,234.5".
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
