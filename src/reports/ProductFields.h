#pragma once

#include <QString>

struct dad_prod;

// The texts of a product row on paper.
QString textoCodigo(const dad_prod& row);
QString textoQuantidade(const dad_prod& row);
// The listing shows two to four decimals of the unit price; the price check and the proposal four.
QString textoUnitarioListagem(const dad_prod& row);
QString textoUnitario(const dad_prod& row);
// quant × valor rounded to four decimals, then cut to two: 0.5 × 1.9999 prints 1,00.
QString textoTotalLinha(const dad_prod& row);
// The proposal total: four decimals through the mask, then cut to two, all integer digits written
// out however large the total.
QString textoTotalProposta(double total_proposta);
