/*
 * Converts a price between number and edit text, and forms the line total's text from quantity and
 * price.
 */
#include "PriceText.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"

namespace {

const QString kTotalMask = QStringLiteral("####,##0.00##");
const QString kTotalHint = QStringLiteral("Valor total ofertado: R$ ");
constexpr int kShortText = 20;

} // namespace

QString priceEditText(double valor)
{
    return ponto_virgula(num_fixo(valor, 9, 4));
}

double valorFromPriceText(const QString& text)
{
    QString t = shortString(text, kShortText);
    if (t.contains(QLatin1Char(',')))
        t = shortString(virgula_ponto(t), kShortText);
    // Starts at 0 so that the result is defined even if le_numero stores nothing.
    double valor = 0;
    le_numero(t, valor);
    return valor;
}

bool decimalLimitReached(const QString& text)
{
    qsizetype separator = text.indexOf(QLatin1Char('.'));
    if (separator < 0)
        separator = text.indexOf(QLatin1Char(','));
    // "12,3456" has its separator at 2 and size 7, so 7 - 2 - 1 = 4 characters follow and the
    // limit is reached; "12,345" has 3 and stays below it.
    return separator >= 0 && text.size() - separator - 1 > 3;
}

QString lineTotalText(double quant, double valor)
{
    return corta_duas_casas(formata_mascara(quant * valor, kTotalMask));
}

QString lineTotalShortText(double quant, double valor)
{
    const QString masked = shortString(formata_mascara(quant * valor, kTotalMask), kShortText);
    return shortString(corta_duas_casas(masked), kShortText);
}

QString lineTotalHint(const QString& total)
{
    return kTotalHint + total;
}
