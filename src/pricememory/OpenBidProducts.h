#pragma once

#include "pricememory/PriceMemoryTypes.h"

#include <QList>

struct QuotationState;

// Every loaded product of the open bid, priced or not, in the order of mat_prod, each with its
// description lines (mat_tipop, else mat_espec) joined by blanks: what "Preços anteriores" asks the
// memory about. The index of a product in the list is its row of mat_prod.
QList<BidProduct> openBidProducts(const QuotationState& state);
