#pragma once

#include "pricememory/PriceMemoryTypes.h"
#include "sheets/SheetData.h"

#include <QList>
#include <QString>

// The supplier's own price list, from an xlsx, ods or csv of any layout: the columns are found by
// their headings, as the import finds its own, and each row is read as the import reads a price and
// a brand. Nothing is stored here; the window shows the summary and the rows in error first.

struct PriceListRowError
{
    int sheetRow = 0;
    QString reason;
};

struct PriceListReading
{
    QList<PriceListEntry> entries;
    QList<PriceListRowError> errors;
    // Why nothing could be read (the file, or no heading row); empty when the rows were read.
    QString failure;

    // "%1 produtos lidos, %2 linhas com erro", each count in the singular where it is 1.
    QString summaryLine() const;
};

inline const QString kPriceListNoColumns =
    QStringLiteral("A planilha não tem uma linha de títulos com as colunas DESCRIÇÃO (ou PRODUTO, NOME) e PREÇO "
                   "(ou VALOR, VALOR UNIT.).");
inline const QString kPriceListUnreadable = QStringLiteral("Não foi possível ler a planilha: %1");
inline const QString kPriceListFormat = QStringLiteral("o arquivo não é .xlsx, .ods ou .csv");

// The first sheet with a heading row that names a description and a price; the rows under it.
PriceListReading readPriceList(const SheetDocument& document);
// The same from a file's bytes, by the sheet readers and their limits.
PriceListReading readPriceList(const QByteArray& bytes, SheetFormat format);
// The same from a file chosen by the supplier, its format by its extension.
PriceListReading readPriceListFile(const QString& path);

// The longest name or description kept from a row: a cell holds far more, a product line does not.
inline constexpr qsizetype kMaxPriceListText = 1000;
