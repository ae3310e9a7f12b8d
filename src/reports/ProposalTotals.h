#pragma once

#include <QtGlobal>

struct QuotationState;

// A line total as the proposal total adds it: quant × valor written in the general form, cut (not
// rounded) to two decimals and read back; a text that does not read as a number adds 0.
double proposalLineTotal(double quant, double valor);

// One step of soma_validacao, formed in extended precision and rounded to double: codigo × valor + soma.
double addToValidationSum(double soma, qint32 codigo, double valor);
// The last step, the base added the same way.
double addValidationBase(double soma, qint64 base);

// total_proposta and soma_validacao from 0 over the quoted rows of the loaded product table, walked
// with prod_atual; the base is added after the last row.
void computeProposalTotals(QuotationState& state, qint64 base);

// Whether any loaded row has a price above 0; walks prod_atual through every row.
bool hasQuotedProduct(QuotationState& state);
