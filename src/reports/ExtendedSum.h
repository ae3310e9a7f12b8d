#pragma once

#include <QtGlobal>

// The validation codes already issued were formed on the x87 unit: every intermediate result
// rounded to a 64-bit significand (to nearest, ties to even), the sum then stored as a double
// (rounded again the same way). These reproduce that bit for bit in integer arithmetic, so the
// codes do not depend on the processor or on what the compiler makes of long double.

// codigo × valor rounded to 64 bits, plus soma rounded to 64 bits, then rounded to double.
double extendedMultiplyAdd(qint32 codigo, double valor, double soma);
// base + soma rounded to 64 bits, then rounded to double.
double extendedAdd(qint64 base, double soma);
