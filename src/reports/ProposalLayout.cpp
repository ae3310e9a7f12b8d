#include "LayoutKinds.h"

#include "LayoutRun.h"
#include "ProductFields.h"
#include "ValidationCode.h"
#include "products/ProductRecords.h"
#include "products/QuotationState.h"

// Final proposal, landscape: the quoted products, the proposal total and the validation code.
// Header A opens the pages of product rows; header B, without column headings, a page opened only
// for the total or the validation block.
namespace {

constexpr double kCentro27 = 0;

void cabecalhoLinhas(LayoutRun& run, int size1)
{
    run.text(run.header().cidade, 1.0, kCentro27, size1);
    run.text(run.header().fornecedor, 1.7, kCentro27, 14);
    run.text(run.headerLine3(QStringLiteral("   -   ")), 2.4, kCentro27, 12);
}

void cabecalhoA(LayoutRun& run)
{
    cabecalhoLinhas(run, 14);
    titulosConferencia(run);
}

void cabecalhoB(LayoutRun& run)
{
    cabecalhoLinhas(run, 16);
}

void linha(LayoutRun& run, const dad_prod& row)
{
    run.text(textoCodigo(row), run.y, 1, 8);
    // Half a centimetre left of its heading.
    run.text(row.nome.toString(), run.y, 2.5, 8);
    run.text(row.unidade.toString(), run.y, 9, 8);
    run.text(textoQuantidade(row), run.y, 14, 8);
    run.text(textoUnitario(row), run.y, 16.5, 8);
    run.text(textoTotalLinha(row), run.y, 19, 8);
    run.text(row.marca.toString(), run.y, 21.5, 8);
}

// A page opened for the closing items: its footer stands lower than the one between rows.
void quebraFinal(LayoutRun& run, double newY)
{
    run.breakPage(20, 15, 25);
    cabecalhoB(run);
    run.y = newY;
}

} // namespace

void imprimeProposta(LayoutRun& run)
{
    RowFlow flow;
    flow.startY = 20;
    flow.breakAbove = 18;
    flow.firstRowY = 5.0;
    flow.lastLineY = 18.4;
    flow.footerY = 19;
    flow.footerMarkX = 15;
    flow.footerPageX = 25;
    flow.gapBeforeDescriptions = 0.5;
    flow.rowStep = 1.5;
    flow.quotedOnly = true;
    flow.openPage = cabecalhoA;
    flow.printRow = linha;
    walkRows(run, flow);

    if (run.y > 19)
        quebraFinal(run, 6.0);
    run.text(QStringLiteral("Valor total da proposta: R$ "), run.y, 8, 13);
    run.text(textoTotalProposta(run.state().total_proposta), run.y, 14, 13);

    if (run.y > 18)
        quebraFinal(run, 5.0);
    else
        run.y += 2;
    run.text(codigoValidacao(run.state().soma_validacao), run.y, kCentro27, 14);
    run.text(QStringLiteral("______________________"), run.y, kCentro27, 10);
    run.text(QStringLiteral("Código de validação"), run.y + 0.6, kCentro27, 10);

    run.pageNumber(20, 25);
}
