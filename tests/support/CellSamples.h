#pragma once

#include "sheets/SheetData.h"

// Cells as the sheet readers give them, for the tests of what reads them.
inline SheetCell number(double value)
{
    return {SheetCell::Kind::Number, value, {}};
}

inline SheetCell text(const QString& value)
{
    return {SheetCell::Kind::Text, 0, value};
}

inline const SheetCell kEmpty;
