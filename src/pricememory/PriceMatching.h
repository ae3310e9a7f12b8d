#pragma once

#include "pricememory/PriceMemoryTypes.h"

#include <QList>
#include <QString>

class PriceStore;

// What the memory offers for the products of the open bid. Nothing is priced here: the window
// shows the candidates and the supplier confirms.
// For each product, its candidates best first: the same buyer's code with the same unit ("mesmo
// código"), then the same normalised name and description with a compatible unit ("mesma
// descrição"); only when there is neither, texts the full-text index finds by the words that tell
// the product apart, ranked by their similarity ("semelhante"). The index is not asked to rank
// (bm25): its ranking reads every text holding each word asked for, 3 to 10 ms a product on a
// million prices, where finding the few texts holding them all takes a tenth of a millisecond.
// A candidate whose quantities, format, colour or size differ from the product's, or whose unit
// cannot stand for the product's, is never offered. Among candidates of the same kind and score
// the most recent price comes first; older ones follow.
// Products without any candidate are left out of the result.
QList<ProductSuggestions> suggestionsFor(PriceStore& store, const QList<BidProduct>& products, const QString& buyer);

// The most candidates kept for one product.
inline constexpr int kMaxCandidates = 10;
