#include "ValidationCode.h"

#include <cmath>

QString codigoValidacao(double soma_validacao)
{
    if (!std::isfinite(soma_validacao))
        return QStringLiteral("0");
    // An integral double prints exactly with no decimals, however many digits it has.
    return QString::asprintf("%.0f", std::trunc(std::fabs(soma_validacao)));
}
