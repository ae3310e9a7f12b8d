/*
 * Formats prices and line totals as text and decides which changes to a price text may stand. A
 * typed key is judged beforehand: the caller builds the resulting text with textAfterTyping and
 * passes it to priceTextWithinRules. A change already made goes through acceptPriceEdit, which
 * cleans pasted text and ends in the same rules. No state is kept between calls; text and caret
 * come from the caller.
 */
#include "PriceText.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"

#include <algorithm>

namespace {

const QString kTotalMask = QStringLiteral("####,##0.00##");
const QString kTotalHint = QStringLiteral("Valor total ofertado: R$ ");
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
    // A caret inside the span lands on its start: removing 3 characters from 2 with the caret at 4
    // gives max(2, 1) = 2.
    text.remove(from, count);
    if (cursor > from)
        cursor = int(qMax(from, cursor - count));
}

// For "12,3456" the comma is at 2, so 7 - 2 - 1 = 4. Without a separator the count is 0.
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

// Checks amounts, not characters: letters would pass, so callers filter those first. Empty text
// and ",5" pass too, and blanks in front are not counted as digits.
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

// A selection is replaced, otherwise the character goes in at the caret: "12,5" with the caret at
// 2 and "7" typed gives "127,5".
QString textAfterTyping(const QString& text, int cursor, int selectionStart, int selectionLength, QChar typed)
{
    QString out = text;
    if (selectionLength > 0 && selectionStart >= 0)
        return out.replace(selectionStart, selectionLength, typed);
    return out.insert(qBound(0, cursor, int(out.size())), typed);
}

// Edits after and cursor in place. On false, after may already have lost some blanks, so the
// caller has to go back to before.
bool acceptPriceEdit(const QString& before, QString& after, int& cursor)
{
    // The changed span: what stands between the common beginning and the common end.
    qsizetype head = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail may not overlap the head. From "11" to "111" the head is 2 and the tail stays 0,
    // giving one inserted character; unlimited, the tail would be 2 and the insertion would pass
    // for a deletion.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    const qsizetype insertedLength = after.size() - head - tail;
    if (insertedLength <= 0)
        return true;

    if (insertedLength == 1) {
        if (!isPriceCharacter(after.at(head)))
            return false;
    } else {
        // Blanks, tabs and line ends that come with a copied cell go; anything else inside refuses
        // the whole paste rather than turn "1E400", "-5" or "R$ 1.234,56" into another number.
        qsizetype first = head;
        qsizetype last = head + insertedLength;
        while (first < last && after.at(first).isSpace())
            ++first;
        while (last > first && after.at(last - 1).isSpace())
            --last;
        for (qsizetype i = first; i < last; ++i) {
            if (!isPriceCharacter(after.at(i)))
                return false;
        }
        // The rear blanks go first, so that the positions in front still hold: "\t12\n" loses
        // index 3, then index 0.
        removeSpan(after, cursor, last, head + insertedLength - last);
        removeSpan(after, cursor, head, first - head);
    }

    // Only the blanks in front, which the shown price carries, may stay.
    qsizetype lead = 0;
    while (lead < after.size() && after.at(lead) == QLatin1Char(' '))
        ++lead;
    // Runs backwards because each removal shifts what follows it: "  12 34" becomes "  1234".
    for (qsizetype i = after.size() - 1; i >= lead; --i) {
        if (after.at(i) == QLatin1Char(' '))
            removeSpan(after, cursor, i, 1);
    }
    return priceTextWithinRules(after);
}

QString lineTotalText(double quant, double valor)
{
    return corta_duas_casas(formata_mascara(quant * valor, kTotalMask));
}

// Differs from lineTotalText in applying the 20-character limit twice, to the masked text and to
// the result.
QString lineTotalShortText(double quant, double valor)
{
    const QString masked = shortString(formata_mascara(quant * valor, kTotalMask), kShortText);
    return shortString(corta_duas_casas(masked), kShortText);
}

QString lineTotalHint(const QString& total)
{
    return kTotalHint + total;
}
