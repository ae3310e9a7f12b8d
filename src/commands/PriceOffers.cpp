/*
 * Turns the memory's suggestions into offers for the window and writes a chosen candidate back
 * into a product row. priceOffers drops candidates whose price the edit could not take, so what it
 * offers can later go through storeAsTyped as typed text. Prices stay integers in ten-thousandths
 * of a real until typedPriceText splits them at the comma.
 */
#include "PriceOffers.h"

#include "common/CountText.h"
#include "products/ProductRecords.h"
#include "products/TypedEntry.h"

#include <algorithm>

namespace {

const QString kSummary = QStringLiteral("%1, %2");
const QString kOffer = QStringLiteral("%1 produto com sugestão");
const QString kOffers = QStringLiteral("%1 produtos com sugestão");
const QString kTicked = QStringLiteral("%1 marcado");
const QString kTickedMany = QStringLiteral("%1 marcados");

constexpr TenThousandths kOneReal = 10000;

TenThousandths largestTypablePrice()
{
    // Ten to the power of the digit count, less one ten-thousandth: 3 digits would give 1000 *
    // 10000 - 1 = 9999999, that is 999,9999.
    TenThousandths integerPart = 1;
    for (int i = 0; i < kPriceIntegerDigits; ++i)
        integerPart *= 10;
    return integerPart * kOneReal - 1;
}

} // namespace

bool PriceOffer::tickedAtStart() const
{
    // Only the first candidate decides, and the empty check has to come before front().
    return currentPrice == 0 && !candidates.isEmpty() && candidates.front().kind != MatchKind::Similar;
}

QList<PriceOffer> priceOffers(const QList<BidProduct>& products, const QList<ProductSuggestions>& suggestions)
{
    QList<PriceOffer> offers;
    offers.reserve(suggestions.size());
    for (const ProductSuggestions& suggestion : suggestions) {
        if (suggestion.productIndex < 0 || suggestion.productIndex >= products.size())
            continue;
        const BidProduct& product = products.at(suggestion.productIndex);
        PriceOffer offer{suggestion.productIndex, product.code, product.name, product.price, product.brand, {}};
        // copy_if keeps the order, so the best of the remaining candidates still comes first.
        std::copy_if(suggestion.candidates.cbegin(), suggestion.candidates.cend(), std::back_inserter(offer.candidates),
                     [](const PriceCandidate& candidate) { return typablePrice(candidate.price); });
        if (!offer.candidates.isEmpty())
            offers.append(offer);
    }
    std::sort(offers.begin(), offers.end(),
              [](const PriceOffer& a, const PriceOffer& b) { return a.productRow < b.productRow; });
    return offers;
}

QString offersSummary(qsizetype offers, qsizetype ticked)
{
    return kSummary.arg(countText(offers, kOffer, kOffers), countText(ticked, kTicked, kTickedMany));
}

QString typedPriceText(TenThousandths price)
{
    // The padding keeps zeros after the comma: 10500 splits into 1 and 500 and must read "1,0500",
    // not "1,500".
    return QStringLiteral("%1,%2").arg(price / kOneReal).arg(price % kOneReal, kPriceDecimals, 10, QLatin1Char('0'));
}

bool typablePrice(TenThousandths price)
{
    return price > 0 && price <= largestTypablePrice();
}

QString typedBrand(const QString& brand)
{
    return brandAsTyped(brand).left(dad_prod::MarcaLength);
}

void storeAsTyped(dad_prod& product, const PriceCandidate& candidate)
{
    // Passing through the text gives valor the same conversion as a typed price.
    product.valor = valorFromPriceText(typedPriceText(candidate.price));
    product.marca.assign(typedBrand(candidate.brand));
}
