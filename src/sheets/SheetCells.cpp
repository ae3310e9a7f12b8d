/*
 * Reads cells and headings leniently: a column outside the row yields an empty cell, and a heading
 * is reduced to a key that ignores how it was typed.
 */
#include "sheets/SheetCells.h"

#include <cmath>

const SheetCell& cellAt(const SheetRow& row, qsizetype column)
{
    // Static, so the returned reference outlives the call.
    static const SheetCell empty;
    return column >= 0 && column < row.cells.size() ? row.cells.at(column) : empty;
}

bool isBlank(const SheetCell& cell)
{
    return cell.kind == SheetCell::Kind::Empty || (cell.kind == SheetCell::Kind::Text && cell.text.trimmed().isEmpty());
}

QString cellAsText(const SheetCell& cell)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty:
        return QString();
    case SheetCell::Kind::Text:
        return cell.text;
    case SheetCell::Kind::Boolean:
        return cell.number != 0 ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    case SheetCell::Kind::Number:
        break;
    }
    // Below 1e15 a whole double converts to qint64 exactly, so 12.0 gives "12"; other values get
    // up to 15 significant digits.
    if (std::isfinite(cell.number) && cell.number == std::trunc(cell.number) && std::fabs(cell.number) < 1e15)
        return QString::number(qint64(cell.number));
    return QString::number(cell.number, 'g', 15);
}

QString headingKey(const QString& heading)
{
    // Form D separates a letter from its accent, so "Cód." drops the mark and the dot and becomes
    // "COD".
    const QString decomposed = heading.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isSpace() || c.category() == QChar::Mark_NonSpacing)
            continue;
        key.append(c.toUpper());
    }
    while (key.endsWith(QLatin1Char('.')))
        key.chop(1);
    return key;
}
