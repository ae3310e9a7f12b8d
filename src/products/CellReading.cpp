/*
 * Turns sheet cells into a price, a code or a brand. Prices go to the number or text reader by the
 * kind of cell, and brands pass through brandAsTyped before they are checked. A refused price or
 * brand comes back with its reason, a refused code as an empty optional.
 */
#include "products/CellReading.h"

#include "common/AnsiText.h"
#include "products/ProductRecords.h"
#include "products/TypedEntry.h"
#include "sheets/SheetCells.h"

#include <cmath>
#include <limits>

namespace {

const QString kBrandTooLong = QStringLiteral("a marca tem mais de %1 caracteres");
const QString kBrandCharacter = QStringLiteral("a marca tem o caractere \"%1\", que não pode ser gravado");

// A character that a brand field can hold and that keeps a dados.cot line one line.
bool isStorable(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate())
        return false;
    const QString one(c);
    // A character the code page lacks does not survive the round trip, and so is refused.
    return fromAnsi(toAnsi(one)) == one;
}

} // namespace

PriceReading readPriceCell(const SheetCell& cell)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty:
        return {};
    case SheetCell::Kind::Number:
        return readPriceNumber(cell.number);
    case SheetCell::Kind::Text:
        return readPriceText(cell.text);
    case SheetCell::Kind::Boolean:
        break;
    }
    return readPriceText(cellAsText(cell));
}

std::optional<qint32> readCodeCell(const SheetCell& cell)
{
    if (cell.kind == SheetCell::Kind::Number) {
        // The range is checked before the cast, because converting a double that does not fit is
        // undefined. 12.0 gives 12, while 12.5 fails the comparison with its truncated value.
        if (std::isfinite(cell.number) && cell.number == std::trunc(cell.number) && cell.number >= 0 &&
            cell.number <= double(std::numeric_limits<qint32>::max()))
            return qint32(cell.number);
        return std::nullopt;
    }
    if (cell.kind != SheetCell::Kind::Text)
        return std::nullopt;
    const QString text = cell.text.trimmed();
    if (!isAsciiDigits(text))
        return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow: 2147483648 is one more than qint32 holds, so ok is false
    // and no code is returned.
    const qint32 code = text.toInt(&ok);
    return ok ? std::optional<qint32>(code) : std::nullopt;
}

BrandReading readBrandCell(const SheetCell& cell)
{
    const QString brand = brandAsTyped(cellAsText(cell).trimmed());
    for (const QChar c : brand) {
        if (!isStorable(c))
            return {QString(), kBrandCharacter.arg(c)};
    }
    // The length is measured after trimming and brandAsTyped, on the text that would be returned.
    if (brand.size() > dad_prod::MarcaLength)
        return {QString(), kBrandTooLong.arg(dad_prod::MarcaLength)};
    return {brand, QString()};
}
