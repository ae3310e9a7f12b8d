/*
 * Chooses the layout by tipo_relat and runs it on one LayoutRun; a value other than the three
 * codes calls no layout.
 */
#include "ReportLayouts.h"

#include "LayoutKinds.h"
#include "LayoutRun.h"
#include "products/QuotationState.h"

void RvSystem1Print(PageCanvas& report, QuotationState& state, const ReportHeaderTexts& header)
{
    LayoutRun run(report, state, header);
    if (state.tipo_relat == QLatin1String("L"))
        imprimeListagem(run);
    else if (state.tipo_relat == QLatin1String("C"))
        imprimeConferencia(run);
    else if (state.tipo_relat == QLatin1String("P"))
        imprimeProposta(run);
}
