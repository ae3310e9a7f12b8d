#pragma once

#include <QString>

struct dad_prod;

// The texts of a product row on paper.
QString textoCodigo(const dad_prod& row);
QString textoQuantidade(const dad_prod& row);
// The listing shows two to four decimals of the unit price; the price check and the proposal four.
QString textoUnitarioListagem(const dad_prod& row);
QString textoUnitario(const dad_prod& row);
// The row's line total, as lineTotalText gives it.
QString textoTotalLinha(const dad_prod& row);
// The proposal total: four decimals through the mask, then cut to two, all integer digits written
// out however large the total.
QString textoTotalProposta(double total_proposta);
