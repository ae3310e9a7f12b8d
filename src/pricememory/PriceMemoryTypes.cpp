/*
 * Converts prices between doubles and whole ten-thousandths, and words how a candidate matched.
 */
#include "PriceMemoryTypes.h"

#include <cmath>

namespace {

const QString kSameCode = QStringLiteral("mesmo código");
const QString kSameDescription = QStringLiteral("mesma descrição");
const QString kPercent = QStringLiteral("%1%");

} // namespace

TenThousandths tenThousandthsFromValor(double valor)
{
    // Rounded, not cast: a product that comes out as 2899.9999999999995 must become 2900, where a
    // cast would give 2899.
    return std::llround(valor * 10000);
}

double valorFromTenThousandths(TenThousandths price)
{
    return double(price) / 10000;
}

QString matchKindText(MatchKind kind, int percent)
{
    switch (kind) {
    case MatchKind::SameCode:
        return kSameCode;
    case MatchKind::SameDescription:
        return kSameDescription;
    case MatchKind::Similar:
        break;
    }
    return kPercent.arg(percent);
}
