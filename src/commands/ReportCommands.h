#pragma once

#include <QString>

struct CommandContext;
struct ReportRun;

inline const QString kNadaCotado = QStringLiteral("Não foi cotado nenhum produto!");
inline const QString kConfirmaProposta = QStringLiteral("Voce Já finalizou a sua proposta oficial?");
inline const QString kConfirmaReemissao = QStringLiteral("Voce Já emitiu uma proposta oficial. Deseja reemiti-la?\r\r"
                                                         "Voce deverá inutilizar a proposta emitida anteriormente!");

// The commands of the "Relatórios" menu. Each converts or loads what its report needs, runs the
// report through the report system and leaves the tables unloaded however it ends.

// "Listagem de produtos": every product, previewed.
void listProducts(const CommandContext& context, const ReportRun& run);

// "Conferência de preços": the quoted prices and brands, previewed; only when something is quoted.
void checkPrices(const CommandContext& context, const ReportRun& run);

// "Impressão da Proposta final": after the user confirms (re-issuing is asked differently), the
// proposal regin.txt is written and the proposal printed with its total and validation code. Its
// quoted prices go to the supplier's price memory (PriceStore::defaultPath()); a memory that fails
// says so after the printing and leaves the proposal as it is.
void issueFinalProposal(const CommandContext& context, const ReportRun& run);
