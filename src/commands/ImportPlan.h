#pragma once

#include "products/PriceReading.h"
#include "products/ProductRecords.h"
#include "sheets/SheetData.h"

#include <QList>
#include <QString>
#include <QVector>

#include <optional>

// What importing a filled sheet would do to the product table, decided before anything is written,
// so the summary window only shows it and the command only applies it.

struct ImportChange
{
    enum class Kind
    {
        New,     // a product without a price gets one
        Changed, // price or brand differ
        Removed, // a priced product loses its price
    };
    Kind kind = Kind::Changed;
    int sheetRow = 0;
    qsizetype productRow = 0; // the row of mat_prod
    qint32 codigo = 0;
    QString nome;
    double valorAntes = 0;
    double valorDepois = 0;
    QString marcaAntes; // as stored, blanks included
    QString marcaDepois;
};

struct ImportError
{
    int sheetRow = 0;
    QString reason;
};

struct ImportPlan
{
    QList<ImportChange> changes; // in the sheet's order
    int novos = 0;
    int alterados = 0;
    int retirados = 0;
    int semAlteracao = 0;
    QList<ImportError> errors; // one per rejected row, in the sheet's order

    bool hasChanges() const { return !changes.isEmpty(); }
    // "%1 preços novos, %2 alterados, %3 retirados, %4 sem alteração, %5 linhas com erro", each count
    // in the singular where it is 1
    QString summaryLine() const;
    // "Planilha importada: %1 preços novos, %2 alterados, %3 retirados."
    QString doneLine() const;
};

// The sheet the import reads: the one named "Cotação", else the first; nullptr for a document
// without sheets.
const SheetTable* importedTable(const SheetDocument& document);

// Where the heading row stands and which columns count; nullopt when no row has both a code and a
// price column.
struct ImportColumns
{
    qsizetype headingIndex = 0; // index into SheetTable::rows
    qsizetype codigo = -1;
    qsizetype valor = -1;
    qsizetype marca = -1; // -1: the sheet has no brand column and every brand stays
};
std::optional<ImportColumns> findImportColumns(const SheetTable& table);

// The process an exported xlsx or ods names in its title ("Cotação — processo X"), or nullopt.
std::optional<QString> exportedProcess(const SheetDocument& document);

// The rows under the heading matched against the first `count` products of `products`.
ImportPlan planImport(const SheetTable& table, const ImportColumns& columns, const QVector<dad_prod>& products,
                      qint32 count);

// The prices and brands of the plan stored into the table, as typing them would store them.
void applyImport(const ImportPlan& plan, QVector<dad_prod>& products);
