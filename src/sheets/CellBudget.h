#pragma once

#include "sheets/SheetData.h"
#include "sheets/SheetLimits.h"

#include <QString>

// The cells one document may still hold, over all its sheets (SheetLimits::kMaxCells).
class CellBudget
{
public:
    bool take(qint64 cells)
    {
        if (cells > m_left)
            return false;
        m_left -= cells;
        return true;
    }

    static QString exceeded() { return QStringLiteral("a planilha passa de 2.000.000 de células"); }

private:
    qint64 m_left = SheetLimits::kMaxCells;
};

// Puts a cell at a column (from 0) of a row under construction, filling the gap on its left with
// empty cells; false when the budget cannot hold the cells this adds.
inline bool placeCell(SheetRow& row, qint64 column, SheetCell cell, CellBudget& budget)
{
    if (column < row.cells.size()) {
        row.cells[column] = std::move(cell);
        return true;
    }
    if (!budget.take(column + 1 - row.cells.size()))
        return false;
    row.cells.resize(column);
    row.cells.append(std::move(cell));
    return true;
}
