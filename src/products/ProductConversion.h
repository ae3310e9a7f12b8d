#pragma once

#include <QString>

class Medium;
class ProgressReporter;
struct QuotationState;

inline const QString kRegoutFile = QStringLiteral("regout.txt");
inline const QString kRegmedFile = QStringLiteral("regmed.txt");

// Builds dados.cot from regout.txt and regmed.txt (every price 0, every brand empty), sets
// produtos_ok and rewrites cliente.cot. Leaves the tables empty.
void cria_tab_produtos(QuotationState& state, const Medium& medium, ProgressReporter& progress);

// Whether a product command must convert first: produtos_ok is 0 or dados.cot is missing.
bool precisaConverter(const QuotationState& state, const Medium& medium);
