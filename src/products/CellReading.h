#pragma once

#include "products/PriceReading.h"
#include "sheets/SheetData.h"

#include <optional>

// A sheet's cells read as the product view reads what the supplier types, for the import of a
// filled quotation sheet and of the supplier's price list alike.

// A price is the text the price edit would be given for it ("1234.5600"), or the reason it is
// refused; an empty cell is an empty text.
PriceReading readPriceCell(const SheetCell& cell);
// The code a cell holds: a whole number, or a text holding one.
std::optional<qint32> readCodeCell(const SheetCell& cell);
// The brand as the brand edit would store it, or the reason it is refused.
struct BrandReading
{
    QString brand;
    QString error;
};
BrandReading readBrandCell(const SheetCell& cell);
