#include "products/PriceText.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"
#include "products/PriceReading.h"

#include <algorithm>

namespace {

const QString kTotalMask = QStringLiteral("####,##0.00##");
const QString kTotalHint = QStringLiteral("Valor total ofertado: R$ ");
const QString kPriceKeyRefused = QStringLiteral("O preço aceita uma vírgula e até quatro casas decimais.");
constexpr int kShortText = 20;

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isPriceCharacter(QChar c)
{
    return isDigit(c) || isSeparator(c);
}

// Removes text[from, from + count) and keeps the caret on the same character.
void removeSpan(QString& text, int& cursor, qsizetype from, qsizetype count)
{
    text.remove(from, count);
    if (cursor > from)
        cursor = int(qMax(from, cursor - count));
}

void refuse(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
}

// The edit's text for a price read elsewhere ("1234.5600"): a decimal comma, and only the decimals
// that say something, as the supplier would have typed it.
QString editTextFor(const QString& priceText)
{
    QString text = priceText;
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

qsizetype charactersAfterSeparator(const QString& text)
{
    qsizetype separator = text.indexOf(QLatin1Char('.'));
    if (separator < 0)
        separator = text.indexOf(QLatin1Char(','));
    return separator < 0 ? 0 : text.size() - separator - 1;
}

} // namespace

QString priceEditText(double valor)
{
    return ponto_virgula(num_fixo(valor, 9, 4));
}

bool priceTextWithinRules(const QString& text)
{
    if (std::count_if(text.cbegin(), text.cend(), isSeparator) > 1)
        return false;
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text.at(i))) {
        ++digits;
        ++i;
    }
    return digits <= kPriceIntegerDigits && charactersAfterSeparator(text) <= 4;
}

std::optional<QString> withoutThousandsPoint(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0 || text.indexOf(QLatin1Char(','), point) >= 0 || text.indexOf(QLatin1Char('.'), point + 1) >= 0 ||
        text.left(point).contains(QLatin1Char(',')))
        return std::nullopt;
    const QStringView after = QStringView(text).mid(point + 1);
    if (after.size() != 3 || !std::all_of(after.cbegin(), after.cend(), isDigit))
        return std::nullopt;
    return QString(text).remove(point, 1);
}

QString priceKeyRefusedText()
{
    return kPriceKeyRefused;
}

QString textAfterTyping(const QString& text, int cursor, int selectionStart, int selectionLength, QChar typed)
{
    QString out = text;
    if (selectionLength > 0 && selectionStart >= 0)
        return out.replace(selectionStart, selectionLength, typed);
    return out.insert(qBound(0, cursor, int(out.size())), typed);
}

bool acceptPriceEdit(const QString& before, QString& after, int& cursor, QString* reason)
{
    // The changed span: what stands between the common beginning and the common end.
    qsizetype head = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype insertedLength = after.size() - head - tail;
    if (insertedLength <= 0)
        return true;

    if (insertedLength == 1) {
        if (!isPriceCharacter(after.at(head))) {
            refuse(reason, kPriceKeyRefused);
            return false;
        }
    } else {
        // Pasted, dropped or committed at once: the whole text read as the spreadsheet import reads
        // a cell, so "1.234,56" or "R$ 10,00" from another program is the same price in both, and
        // "0.125" or "1E400" is refused with the reason rather than turned into another number.
        const PriceReading reading = readPriceText(after);
        if (!reading.error.isEmpty()) {
            refuse(reason, reading.error);
            return false;
        }
        after = editTextFor(reading.text);
        cursor = int(after.size());
        return true;
    }

    // Only the blanks in front, which the shown price carries, may stay.
    qsizetype lead = 0;
    while (lead < after.size() && after.at(lead) == QLatin1Char(' '))
        ++lead;
    for (qsizetype i = after.size() - 1; i >= lead; --i) {
        if (after.at(i) == QLatin1Char(' '))
            removeSpan(after, cursor, i, 1);
    }
    if (!priceTextWithinRules(after)) {
        refuse(reason, kPriceKeyRefused);
        return false;
    }
    return true;
}

QString lineTotalText(double quant, double valor)
{
    // A named double keeps the product at double precision whatever the compiler's evaluation mode.
    const double total = quant * valor;
    return corta_duas_casas(formata_mascara(total, kTotalMask));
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
