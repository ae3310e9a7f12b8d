#pragma once

#include <QString>

class Medium;
class ProgressReporter;
struct QuotationState;
struct dad_prod;

inline const QString kReginFile = QStringLiteral("regin.txt");
inline const QString kCaptionGravandoProposta = QStringLiteral("Gravando proposta final de preços...");

// The quantity of a regin.txt line: rounded to at most 3 decimals, "." as decimal point, no grouping,
// trailing zeros of the decimals dropped.
QString reginQuantity(double quant);
// One line of regin.txt: code, price with 4 decimals, the trimmed brand in double quotes, quantity.
QString reginLine(const dad_prod& product);

// Replaces regin.txt with one line per quoted row, in table order, walking prod_atual. The bar moves
// after every row, quoted or not. Nothing reaches the file before the last line is written: a
// failure leaves the old file whole.
void grava_dados_finais(QuotationState& state, const Medium& medium, ProgressReporter& progress);
