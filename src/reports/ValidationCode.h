#pragma once

#include <QString>

// The validation code of a proposal: the integer part of soma_validacao (the fraction dropped, not
// rounded) as plain decimal digits, with no sign, blank, separator or decimals. The sum starts from
// an 11-digit base, so the code never fits a 32-bit integer.
QString codigoValidacao(double soma_validacao);
