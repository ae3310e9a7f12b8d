/*
 * Turns a filled sheet into a list of price and brand changes for the product table, and writes
 * that list in a separate step. A table is picked from the document, its heading row gives the
 * columns, and the rows below are judged one by one against the products. Planning takes the
 * products as const, so a plan can be shown or dropped with no effect on them. The plan refers to
 * products by row index, so the table must keep its order and length until the plan is applied.
 */
#include "ImportPlan.h"

#include "common/Conversions.h"
#include "common/CountText.h"
#include "products/CellReading.h"
#include "products/TypedEntry.h"
#include "sheets/QuotationSheet.h"
#include "sheets/SheetCells.h"

#include <QHash>
#include <QSet>

#include <algorithm>

// The sheet's brand column takes what a dados.cot record holds, so that every brand the import
// accepts is one the working file can store.
static_assert(QuotationSheet::kMaxBrandChars == dad_prod::MarcaLength);

namespace {

const QString kSummary = QStringLiteral("%1, %2, %3, %4, %5");
const QString kDone = QStringLiteral("Planilha importada: %1, %2, %3.");
const QString kNovo = QStringLiteral("%1 preço novo");
const QString kNovos = QStringLiteral("%1 preços novos");
const QString kAlterado = QStringLiteral("%1 alterado");
const QString kAlterados = QStringLiteral("%1 alterados");
const QString kRetirado = QStringLiteral("%1 retirado");
const QString kRetirados = QStringLiteral("%1 retirados");
const QString kSemAlteracao = QStringLiteral("%1 sem alteração");
const QString kLinhaComErro = QStringLiteral("%1 linha com erro");
const QString kLinhasComErro = QStringLiteral("%1 linhas com erro");

const QString kBrandWithoutPrice = QStringLiteral("marca sem preço");
const QString kNoCode = QStringLiteral("a linha não tem um código de produto");
const QString kUnknownCode = QStringLiteral("o código %1 não é de um produto desta licitação");
const QString kRepeatedCode = QStringLiteral("o código %1 aparece em mais de uma linha");

const QStringList kCodeHeadings = {QStringLiteral("COD"), QStringLiteral("CODIGO"), QStringLiteral("ITEM")};
const QStringList kPriceHeadings = {QStringLiteral("VALORUNIT"), QStringLiteral("VRUNIT"),
                                    QStringLiteral("VALORUNITARIO"), QStringLiteral("PRECOUNITARIO"),
                                    QStringLiteral("PRECO")};
const QStringList kBrandHeadings = {QStringLiteral("MARCA"), QStringLiteral("MARCA/MODELO")};

// A row with no cells at all counts as empty too, since all_of is true for an empty range.
bool isEmptyRow(const SheetRow& row)
{
    return std::all_of(row.cells.cbegin(), row.cells.cend(), isBlank);
}

} // namespace

QString ImportPlan::summaryLine() const
{
    // The unchanged count needs no singular form, as its wording is the same for 1 and for many.
    return kSummary.arg(countText(novos, kNovo, kNovos), countText(alterados, kAlterado, kAlterados),
                        countText(retirados, kRetirado, kRetirados), kSemAlteracao.arg(semAlteracao),
                        countText(errors.size(), kLinhaComErro, kLinhasComErro));
}

QString ImportPlan::doneLine() const
{
    return kDone.arg(countText(novos, kNovo, kNovos), countText(alterados, kAlterado, kAlterados),
                     countText(retirados, kRetirado, kRetirados));
}

// The pointer leads into the document's own list, so the document must outlive it and stay
// unmodified.
const SheetTable* importedTable(const SheetDocument& document)
{
    if (document.sheets.isEmpty())
        return nullptr;
    for (const SheetTable& table : document.sheets) {
        if (table.name == QuotationSheet::sheetName())
            return &table;
    }
    return &document.sheets.front();
}

// The first row with both a code and a price heading wins. Columns start afresh on each row, so a
// code heading on one row is never paired with a price heading on another. A missing brand heading
// does not disqualify the row.
std::optional<ImportColumns> findImportColumns(const SheetTable& table)
{
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        ImportColumns columns;
        columns.headingIndex = r;
        const QList<SheetCell>& cells = table.rows.at(r).cells;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells.at(c).kind != SheetCell::Kind::Text)
                continue;
            const QString key = headingKey(cells.at(c).text);
            // The first column with a matching heading is kept. Keys COD, ITEM, PRECO give codigo
            // 0 and valor 2: ITEM is also a code heading, but codigo is already set, so that
            // column is left out.
            if (columns.codigo < 0 && kCodeHeadings.contains(key))
                columns.codigo = c;
            else if (columns.valor < 0 && kPriceHeadings.contains(key))
                columns.valor = c;
            else if (columns.marca < 0 && kBrandHeadings.contains(key))
                columns.marca = c;
        }
        if (columns.codigo >= 0 && columns.valor >= 0)
            return columns;
    }
    return std::nullopt;
}

std::optional<QString> exportedProcess(const SheetDocument& document)
{
    QString title = document.title;
    // A csv has no properties: the export writes the title alone on its first row instead.
    const SheetTable* table = importedTable(document);
    if (title.isEmpty() && table && !table->rows.isEmpty()) {
        const QList<SheetCell>& cells = table->rows.front().cells;
        // The rest of the row must be blank; otherwise the first cell of an ordinary row of
        // headings or data would pass for a title.
        if (!cells.isEmpty() && cells.front().kind == SheetCell::Kind::Text &&
            std::all_of(cells.cbegin() + 1, cells.cend(), isBlank))
            title = cells.front().text;
    }
    return QuotationSheet::processInTitle(title);
}

ImportPlan planImport(const SheetTable& table, const ImportColumns& columns, const QVector<dad_prod>& products,
                      qint32 count)
{
    // Limits count to what the table really holds: 5 with three products gives 3, and a negative
    // count gives 0.
    const qsizetype productCount = qBound(qsizetype(0), qsizetype(count), products.size());
    QHash<qint32, qsizetype> productRows;
    productRows.reserve(productCount);
    // Runs backwards because insert replaces an earlier value: with codes 7, 9, 7 in rows 0 to 2,
    // code 7 is first mapped to row 2 and then to row 0.
    for (qsizetype i = productCount - 1; i >= 0; --i)
        productRows.insert(products.at(i).codigo, i); // a repeated code answers with its first row

    struct Line
    {
        const SheetRow* row;
        std::optional<qint32> codigo;
    };
    // Rows are collected in a first pass and judged in a second, because a repeated code is only
    // known once the whole sheet has been read. Judging at once would accept the first of two rows
    // with the same code.
    QList<Line> lines;
    QHash<qint32, int> uses;
    for (qsizetype r = columns.headingIndex + 1; r < table.rows.size(); ++r) {
        const SheetRow& row = table.rows.at(r);
        if (isEmptyRow(row))
            continue;
        const std::optional<qint32> codigo = readCodeCell(cellAt(row, columns.codigo));
        // A title, a note or a total line under the products carries neither price nor brand.
        if (!codigo && isBlank(cellAt(row, columns.valor)) && isBlank(cellAt(row, columns.marca)))
            continue;
        lines.append({&row, codigo});
        if (codigo)
            ++uses[*codigo];
    }

    ImportPlan plan;
    for (const Line& line : lines) {
        const SheetRow& row = *line.row;
        auto reject = [&](const QString& reason) { plan.errors.append({row.number, reason}); };
        if (!line.codigo) {
            reject(kNoCode);
            continue;
        }
        const auto found = productRows.constFind(*line.codigo);
        if (found == productRows.cend()) {
            reject(kUnknownCode.arg(*line.codigo));
            continue;
        }
        // Every row with a repeated code is rejected, the first included, as nothing tells which
        // price is meant. An unknown code has already been reported as unknown, even when it is
        // repeated.
        if (uses.value(*line.codigo) > 1) {
            reject(kRepeatedCode.arg(*line.codigo));
            continue;
        }
        const PriceReading price = readPriceCell(cellAt(row, columns.valor));
        if (!price.error.isEmpty()) {
            reject(price.error);
            continue;
        }
        const dad_prod& product = products.at(*found);
        const QString storedBrand = product.marca.toString();
        const SheetCell& brandCell = cellAt(row, columns.marca);
        // The export writes the brand without its blanks at the ends and as it was stored, which
        // typing could not always produce: given back unchanged it stays exactly as stored.
        const bool brandAsExported = cellAsText(brandCell).trimmed() == retira_brancos(storedBrand);
        if (price.text.isEmpty()) {
            // A brand typed without a price is a price forgotten, not a withdrawal.
            if (!isBlank(brandCell) && !brandAsExported) {
                // With stored brand X, a blank price beside X goes on as a withdrawal, while a
                // blank price beside Y is rejected here.
                reject(kBrandWithoutPrice);
                continue;
            }
            // A cleared price withdraws the product, as typing 0 would.
            if (product.valor == 0) {
                // There is no price to withdraw, so the row counts as unchanged and any stored
                // brand stays.
                ++plan.semAlteracao;
                continue;
            }
        }

        const double valor = price.text.isEmpty() ? 0.0 : valorFromPriceText(price.text);
        QString brand = storedBrand;
        // A zero price drops the brand whatever the brand cell says, so a row priced 0 with a
        // brand filled in is no error.
        if (valor == 0) {
            brand.clear();
        } else if (columns.marca >= 0) {
            if (!brandAsExported) {
                const BrandReading reading = readBrandCell(brandCell);
                if (!reading.error.isEmpty()) {
                    reject(reading.error);
                    continue;
                }
                brand = reading.brand;
            }
        }

        // Compares with the stored values, so a row given back as it was is only counted and does
        // not enter the changes.
        if (valor == product.valor && brand == storedBrand) {
            ++plan.semAlteracao;
            continue;
        }
        ImportChange change;
        // From 0 to 3.5 is new, from 3.5 to 0 is removed, and from 3.5 to 4 is changed. Changed
        // also takes a row whose price stays the same and whose brand differs, such as a price of
        // 0 written for an unpriced product that still had a brand.
        const bool pricedBefore = product.valor > 0;
        const bool pricedAfter = valor > 0;
        if (!pricedBefore && pricedAfter) {
            change.kind = ImportChange::Kind::New;
            ++plan.novos;
        } else if (pricedBefore && !pricedAfter) {
            change.kind = ImportChange::Kind::Removed;
            ++plan.retirados;
        } else {
            change.kind = ImportChange::Kind::Changed;
            ++plan.alterados;
        }
        change.sheetRow = row.number;
        // This index is what applyImport writes to; the code and name beside it are not used to
        // find the product again.
        change.productRow = *found;
        change.codigo = product.codigo;
        change.nome = retira_brancos(product.nome.toString());
        change.valorAntes = product.valor;
        change.valorDepois = valor;
        change.marcaAntes = storedBrand;
        change.marcaDepois = brand;
        plan.changes.append(change);
    }
    return plan;
}

// Rejected and unchanged rows are not in the changes, so their products are not touched. The row
// indexes are used unchecked, so this must be the same table the plan was made from.
void applyImport(const ImportPlan& plan, QVector<dad_prod>& products)
{
    for (const ImportChange& change : plan.changes) {
        dad_prod& product = products[change.productRow];
        product.valor = change.valorDepois;
        // An unchanged brand is not assigned again, which leaves the stored field exactly as it
        // was.
        if (change.marcaDepois != product.marca.toString())
            product.marca.assign(change.marcaDepois);
    }
}
