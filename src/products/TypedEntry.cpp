/*
 * Turns typed text into stored values: a price is cut before parsing, a brand filtered character
 * by character.
 */
#include "TypedEntry.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"

namespace {

constexpr int kShortText = 20;

} // namespace

double valorFromPriceText(const QString& text)
{
    QString t = shortString(text, kShortText);
    if (t.contains(QLatin1Char(',')))
        t = shortString(virgula_ponto(t), kShortText);
    double valor = 0;
    le_numero(t, valor);
    return valor;
}

QString brandAsTyped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Upper-casing each QChar alone never lengthens the text: ß stays ß, where
        // QString::toUpper gives SS.
        if (!kBrandRefusedCharacters.contains(c))
            out.append(c.toUpper());
    }
    return out;
}
