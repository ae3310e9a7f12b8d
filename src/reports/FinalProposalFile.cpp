/*
 * Exports the priced product rows as comma-separated text, one row at a time through the line and
 * quantity builders below, to a replacer whose commit has to come last.
 */
#include "FinalProposalFile.h"

#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"

QString reginQuantity(double quant)
{
    // The listing's quantity mask without its grouping, so the only "," is the decimal one.
    return virgula_ponto(formata_mascara(quant, QStringLiteral("0.###")));
}

QString reginLine(const dad_prod& product)
{
    const QLatin1Char comma(',');
    const QLatin1Char quote('"');
    return retira_brancos(num_inteiro(product.codigo, 6)) + comma + retira_brancos(num_fixo(product.valor, 10, 4)) +
           comma + quote + retira_brancos(product.marca.toString()) + quote + comma + reginQuantity(product.quant);
}

void grava_dados_finais(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    const std::unique_ptr<FileReplacer> file = medium.replace(kReginFile);
    progress.beginPhase(kCaptionGravandoProposta);
    // Taking the smaller of the stored count and the table's size keeps the at() below in range.
    const qint32 count = qMin<qint32>(state.qt_prod, qint32(state.mat_prod.size()));
    for (state.prod_atual = 0; state.prod_atual < count; ++state.prod_atual) {
        const dad_prod& row = state.mat_prod.at(state.prod_atual);
        // Rows priced zero or less write no line but still move the bar.
        if (row.valor > 0)
            file->writeLine(reginLine(row));
        // The total is qt_prod, not count.
        progress.setPosition(progressPercent(state.prod_atual + 1, state.qt_prod));
    }
    progress.close();
    file->commit();
}
