#include "ProposalTotals.h"

#include "ExtendedSum.h"
#include "common/Conversions.h"
#include "products/QuotationState.h"

#include <QString>

#include <charconv>
#include <cmath>

namespace {

// The general form turns to scientific notation from 10^15 up (and below 10^-5), whose mantissa the
// two-decimal cut would take for the whole amount: such totals are written positionally, with every
// digit the double holds, before the cut.
QString positionalText(double p)
{
    QString text = num_geral(p);
    if (!text.contains(QLatin1Char('E')) || !std::isfinite(p))
        return text;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, p, std::chars_format::fixed);
    text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(QLatin1Char('.'), kDecimalSeparator);
    return text;
}

qint32 rowCount(const QuotationState& state)
{
    return qMin<qint32>(state.qt_prod, qint32(state.mat_prod.size()));
}

} // namespace

double proposalLineTotal(double quant, double valor)
{
    const double p = quant * valor;
    return le_numero_local(corta_duas_casas(positionalText(p)), 0);
}

// Plain double arithmetic gives a different last digit for some proposals than the codes already
// issued, which were formed with a 64-bit significand at every step.
double addToValidationSum(double soma, qint32 codigo, double valor)
{
    return extendedMultiplyAdd(codigo, valor, soma);
}

double addValidationBase(double soma, qint64 base)
{
    return extendedAdd(base, soma);
}

void computeProposalTotals(QuotationState& state, qint64 base)
{
    state.total_proposta = 0;
    state.soma_validacao = 0;
    const qint32 count = rowCount(state);
    for (state.prod_atual = 0; state.prod_atual < count; ++state.prod_atual) {
        const dad_prod& row = state.mat_prod.at(state.prod_atual);
        if (!(row.valor > 0))
            continue;
        state.total_proposta += proposalLineTotal(row.quant, row.valor);
        state.soma_validacao = addToValidationSum(state.soma_validacao, row.codigo, row.valor);
    }
    state.soma_validacao = addValidationBase(state.soma_validacao, base);
}

bool hasQuotedProduct(QuotationState& state)
{
    bool quoted = false;
    const qint32 count = rowCount(state);
    for (state.prod_atual = 0; state.prod_atual < count; ++state.prod_atual) {
        if (state.mat_prod.at(state.prod_atual).valor > 0)
            quoted = true;
    }
    return quoted;
}
