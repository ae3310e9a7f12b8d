/*
 * Lays out the price check by filling a RowFlow with the page's measures and handing it to
 * walkRows, with cabecalho to open a page and linha to print a row. The headings stand apart from
 * cabecalho because the proposal's header prints them too. Headings and row fields share the x
 * positions 1, 3, 9, 14, 16.5, 19 and 21.5, so a column has to be moved in both places.
 */
#include "LayoutKinds.h"

#include "LayoutRun.h"
#include "ProductFields.h"
#include "products/ProductRecords.h"

// Price check, landscape: every product, with price, total and brand only where one was quoted.
namespace {

constexpr double kCentro27 = 0;

void cabecalho(LayoutRun& run)
{
    run.text(run.header().cidade, 1.0, kCentro27, 15);
    run.text(run.header().fornecedor, 1.7, kCentro27, 15);
    run.text(run.headerLine3(QStringLiteral("      -      ")), 2.4, kCentro27, 15);
    titulosConferencia(run);
}

void linha(LayoutRun& run, const dad_prod& row)
{
    run.text(textoCodigo(row), run.y, 1, 8);
    run.text(row.nome.toString(), run.y, 3, 8);
    run.text(row.unidade.toString(), run.y, 9, 8);
    run.text(textoQuantidade(row), run.y, 14, 8);
    // A price of zero or below leaves the last three columns blank, while the row keeps its code,
    // name, unit and quantity.
    if (row.valor > 0) {
        run.text(textoUnitario(row), run.y, 16.5, 8);
        run.text(textoTotalLinha(row), run.y, 19, 8);
        run.text(row.marca.toString(), run.y, 21.5, 8);
    }
}

} // namespace

void titulosConferencia(LayoutRun& run)
{
    run.text(QStringLiteral("CÓD."), 4.0, 1, 10);
    run.text(QStringLiteral("NOME DO PRODUTO"), 4.0, 3, 10);
    run.text(QStringLiteral("UNIDADE"), 4.0, 9, 10);
    run.text(QStringLiteral("QUANT."), 4.0, 14, 10);
    run.text(QStringLiteral("VR unit."), 4.0, 16.5, 10);
    run.text(QStringLiteral("VR total"), 4.0, 19, 10);
    run.text(QStringLiteral("MARCA"), 4.0, 21.5, 10);
}

void imprimeConferencia(LayoutRun& run)
{
    RowFlow flow;
    flow.startY = 20;
    flow.breakAbove = 19;
    flow.firstRowY = 5.0;
    flow.lastLineY = 19.4;
    flow.footerY = 20;
    flow.footerMarkX = 15;
    flow.footerPageX = 25;
    flow.rowStep = 0.5;
    flow.openPage = cabecalho;
    flow.printRow = linha;
    walkRows(run, flow);
    // Same place as footerY and footerPageX above; change them together.
    run.pageNumber(20, 25);
}
