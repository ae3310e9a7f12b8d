/*
 * Describes the listing to the shared row walk as positions plus two callbacks, one for page
 * headings and one for a product's columns, which draw through the run at its current y.
 */
#include "LayoutKinds.h"

#include "LayoutRun.h"
#include "ProductFields.h"
#include "products/ProductRecords.h"

// Product listing, portrait: every product, quoted or not.
namespace {

constexpr double kCentro21 = -1;

void cabecalho(LayoutRun& run)
{
    run.text(run.header().cidade, 1.0, kCentro21, 14);
    run.text(run.header().fornecedor, 1.6, kCentro21, 14);
    run.text(run.headerLine3(QStringLiteral("   -   ")), 2.4, kCentro21, 12);
    run.text(QStringLiteral("CÓD."), 4.0, 1, 10);
    run.text(QStringLiteral("NOME DO PRODUTO"), 4.0, 3, 10);
    run.text(QStringLiteral("UNIDADE"), 4.0, 10, 10);
    run.text(QStringLiteral("QUANT."), 4.0, 14, 10);
    run.text(QStringLiteral("VALOR UNIT."), 4.0, 16, 10);
    run.text(QStringLiteral("VALOR TOTAL"), 4.0, 18.5, 10);
}

void linha(LayoutRun& run, const dad_prod& row)
{
    run.text(textoCodigo(row), run.y, 1, 9);
    run.text(row.nome.toString(), run.y, 3, 9);
    run.text(row.unidade.toString(), run.y, 10, 9);
    run.text(textoQuantidade(row), run.y, 14, 9);
    run.text(textoUnitarioListagem(row), run.y, 16, 9);
    run.text(textoTotalLinha(row), run.y, 18.5, 8);
}

} // namespace

void imprimeListagem(LayoutRun& run)
{
    RowFlow flow;
    // Starting above breakAbove (26 > 25) makes the first row open page 1, heading included,
    // before it prints.
    flow.startY = 26;
    flow.breakAbove = 25;
    flow.firstRowY = 6.0;
    flow.lastLineY = 26.4;
    flow.footerY = 27;
    flow.footerMarkX = 10;
    flow.footerPageX = 18;
    // A row at 6.0 with two description lines, at 6.6 and 7.2, puts the next row at 7.8.
    flow.rowStep = 0.6;
    flow.openPage = cabecalho;
    flow.printRow = linha;
    walkRows(run, flow);
    // The walk closes a page only when another follows, so the last one gets its number here,
    // without the continuation mark.
    run.pageNumber(27, 18);
}
