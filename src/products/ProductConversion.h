#pragma once

#include <QString>

class Medium;
class ProgressReporter;
struct QuotationState;

inline const QString kRegoutFile = QStringLiteral("regout.txt");
inline const QString kRegmedFile = QStringLiteral("regmed.txt");
// The working file as it was before "Recomeçar" replaced it, while it held prices or brands.
inline const QString kDadosBackupFile = QStringLiteral("dados.bak");

enum class ConversionMode
{
    // A dados.cot that holds a price or a brand is kept: a damaged cliente.cot (produtos_ok 0)
    // must not cost the supplier every price typed so far.
    KeepQuotedWork,
    // The user asked to erase every quotation; the old file is kept as dados.bak first.
    ReplaceQuotedWork,
};

// Builds dados.cot from regout.txt and regmed.txt (every price 0, every brand empty), sets
// produtos_ok and rewrites cliente.cot. Leaves the tables empty.
// In the default mode a dados.cot that holds a quotation is left as it is: produtos_ok becomes 1
// in memory only and no file is written, so the command goes on with the supplier's own file.
void cria_tab_produtos(QuotationState& state, const Medium& medium, ProgressReporter& progress,
                       ConversionMode mode = ConversionMode::KeepQuotedWork);

// Copies dados.cot to dados.bak through the atomic writer: a failure leaves both files as they were
// and stops the command before anything is replaced.
void backUpWorkingFile(const Medium& medium);

// Whether dados.cot exists and holds a price above 0 or a brand that is not blank.
bool workingFileHoldsQuotes(const Medium& medium);

// Whether a product command must convert first: produtos_ok is 0 or dados.cot is missing.
bool precisaConverter(const QuotationState& state, const Medium& medium);
