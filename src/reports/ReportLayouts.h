#pragma once

#include <QString>

class PageCanvas;
struct QuotationState;

// The header labels' texts as the main window shows them.
struct ReportHeaderTexts
{
    QString cidade;
    QString fornecedor;
    QString processo;
    QString tipo;
};

// The print event: draws every page of the report kind in state.tipo_relat ("L", "C" or "P") from
// the loaded tables. Walks the rows with state.prod_atual, which holds qt_prod afterwards.
void RvSystem1Print(PageCanvas& report, QuotationState& state, const ReportHeaderTexts& header);
