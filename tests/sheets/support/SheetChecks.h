#pragma once

#include "sheets/SheetData.h"

#include <QStringList>
#include <QTest>

inline const QStringList& exportHeadings()
{
    static const QStringList headings = {QStringLiteral("CÓD."),        QStringLiteral("NOME DO PRODUTO"),
                                         QStringLiteral("UNIDADE"),     QStringLiteral("QUANT."),
                                         QStringLiteral("VALOR UNIT."), QStringLiteral("MARCA"),
                                         QStringLiteral("VALOR TOTAL"), QStringLiteral("DESCRIÇÃO")};
    return headings;
}

inline SheetCell cellAt(const SheetRow& row, int column)
{
    return column < row.cells.size() ? row.cells.at(column) : SheetCell();
}

// Exact, not fuzzy: the import must get the very number that was exported.
#define COMPARE_NUMBER(cell, expected)                                                                                 \
    do {                                                                                                               \
        QCOMPARE(int((cell).kind), int(SheetCell::Kind::Number));                                                      \
        QCOMPARE(QString::number((cell).number, 'g', 17), QString::number((expected), 'g', 17));                       \
    } while (0)

// Empty text is an empty cell.
#define COMPARE_TEXT(cell, expected)                                                                                   \
    do {                                                                                                               \
        const SheetCell c_ = (cell);                                                                                   \
        QCOMPARE(int(c_.kind), int((expected).isEmpty() ? SheetCell::Kind::Empty : SheetCell::Kind::Text));            \
        QCOMPARE(c_.text, (expected));                                                                                 \
    } while (0)

// The sum of the line totals, in cents, as the TOTAL row shows it.
inline double expectedTotal(const ExportSheet& sheet)
{
    qint64 cents = 0;
    for (const ExportRow& row : sheet.rows)
        cents += qRound64(row.total * 100);
    return double(cents) / 100;
}

// The sheet of an xlsx or ods export, typed cells and all, as `sheet` was written. The caller
// checks QTest::currentTestFailed() afterwards.
inline void checkTypedExport(const SheetDocument& document, const ExportSheet& sheet)
{
    QVERIFY(!document.sheets.isEmpty());
    const SheetTable& table = document.sheets.first();
    QCOMPARE(table.name, QStringLiteral("Cotação"));
    // The headings, the products, and the total under them.
    QCOMPARE(table.rows.size(), sheet.rows.size() + (sheet.rows.isEmpty() ? 1 : 2));
    QCOMPARE(table.rows.first().number, 1);
    if (!sheet.rows.isEmpty()) {
        const SheetRow& total = table.rows.last();
        COMPARE_TEXT(cellAt(total, 0), QStringLiteral("TOTAL"));
        COMPARE_NUMBER(cellAt(total, 6), expectedTotal(sheet));
    }
    for (int column = 0; column < exportHeadings().size(); ++column)
        COMPARE_TEXT(cellAt(table.rows.first(), column), exportHeadings().at(column));

    for (qsizetype i = 0; i < sheet.rows.size(); ++i) {
        const ExportRow& expected = sheet.rows.at(i);
        const SheetRow& row = table.rows.at(i + 1);
        QCOMPARE(row.number, int(i + 2));
        COMPARE_NUMBER(cellAt(row, 0), double(expected.codigo));
        COMPARE_TEXT(cellAt(row, 1), expected.nome);
        COMPARE_TEXT(cellAt(row, 2), expected.unidade);
        COMPARE_NUMBER(cellAt(row, 3), expected.quant);
        if (expected.valor == 0)
            QCOMPARE(int(cellAt(row, 4).kind), int(SheetCell::Kind::Empty));
        else
            COMPARE_NUMBER(cellAt(row, 4), expected.valor);
        COMPARE_TEXT(cellAt(row, 5), expected.marca);
        // The formula's value, there for programs that do not recompute.
        COMPARE_NUMBER(cellAt(row, 6), expected.total);
        COMPARE_TEXT(cellAt(row, 7), expected.descricao);
    }
}
