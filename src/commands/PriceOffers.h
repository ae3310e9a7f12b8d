#pragma once

#include "pricememory/PriceMemoryTypes.h"

#include <QList>
#include <QString>

struct dad_prod;

// "Preços anteriores": what the memory offers for each product of the open bid, and what choosing
// an offer stores. Nothing here opens a window.

// A product of the bid that the memory has a price for.
struct PriceOffer
{
    qsizetype productRow = 0; // its row of mat_prod
    qint32 code = 0;
    QString name;
    TenThousandths currentPrice = 0; // 0 while the product has no price
    QString currentBrand;
    QList<PriceCandidate> candidates; // best first; never empty

    // Ticked when the window opens: a price of the same code or description for a product without
    // one. A similar text, or a product already priced, waits for the supplier's own tick.
    bool tickedAtStart() const;
};

// The products that have a candidate, in the bid's order. `products` are the bid's in the order of
// mat_prod, as the suggestions were asked for. A candidate whose price the price edit could not take
// is left out: it could never be typed.
QList<PriceOffer> priceOffers(const QList<BidProduct>& products, const QList<ProductSuggestions>& suggestions);

// "%1 produtos com sugestão, %2 marcados", each count in the singular where it is 1.
QString offersSummary(qsizetype offers, qsizetype ticked);

// The price as the supplier would type it into the price edit ("1234,5600"), and whether the edit
// takes it (at most kPriceIntegerDigits digits before the comma).
QString typedPriceText(TenThousandths price);
bool typablePrice(TenThousandths price);
// The brand as the brand edit would hold it once typed: its rules, cut at its length.
QString typedBrand(const QString& brand);
// Stores the candidate's price and brand into the row exactly as typing them would.
void storeAsTyped(dad_prod& product, const PriceCandidate& candidate);
