#pragma once

#include "sheets/SheetData.h"

// A row's cell by column: an empty cell where the row has none.
const SheetCell& cellAt(const SheetRow& row, qsizetype column);

// Empty, or a text of blanks only.
bool isBlank(const SheetCell& cell);

// The text a cell shows: a whole number without decimals, a boolean as the Portuguese word.
QString cellAsText(const SheetCell& cell);

// A heading as it is compared: without case, accents, blanks and final dots.
QString headingKey(const QString& heading);
