#pragma once

#include <QString>

#include <functional>

struct CommandContext;
struct QuotationState;

inline const QString kNoProducts = QStringLiteral("Esta licitação não tem produtos para cotar.");
inline const QString kAskLeaveUnsaved =
    QStringLiteral("Não foi possível gravar os preços.\r\rDeseja voltar sem gravar? Os preços e marcas digitados "
                   "desde a última gravação serão perdidos.");
inline const QString kAskClearAll = QStringLiteral("Voce deseja limpar todas as cotações?");
inline const QString kAllCleared = QStringLiteral("Todas as cotações foram apagadas!");
inline const QString kCodeNotFound = QStringLiteral("O Código %1\rnão foi encontrado!");
inline const QString kNameNotFound = QStringLiteral("O Nome %1\rnão foi encontrado!");
inline const QString kAskRecoverJournal =
    QStringLiteral("O programa foi encerrado sem gravar %1 preços digitados. Deseja recuperá-los?");
inline const QString kAskRecoverJournalOne =
    QStringLiteral("O programa foi encerrado sem gravar %1 preço digitado. Deseja recuperá-lo?");
inline const QString kJournalRecovered = QStringLiteral("%1 preços recuperados.");
inline const QString kJournalRecoveredOne = QStringLiteral("%1 preço recuperado.");
inline const QString kJournalSetAside =
    QStringLiteral("Os preços não recuperados foram guardados no arquivo dados.jnl.descartado da pasta da licitação.");

// "Cotação Geral": converts the buyer's list when needed and loads every table, the first product
// selected. `loaded` runs once the tables are in, before anything is said to the user. False when
// the bid has no product to quote: the tables are unloaded and the user is told.
bool openProductView(const CommandContext& context, const std::function<void()>& loaded);

// "Voltar": writes the entries to dados.cot. When that fails and `mayAsk` allows boxes, the error
// box and the question whether to leave without saving; without boxes or an OK the view stays
// open, every entry still there, and false comes back. Otherwise `hideView` runs and the tables
// are unloaded.
bool closeProductView(const CommandContext& context, const std::function<bool()>& mayAsk,
                      const std::function<void()>& hideView);

// The product view has shown the current row: what it now holds is the base its changes are told by.
void productShown(QuotationState& state);

// The product view is about to move on from the current row: appended to the journal when its price
// or brand changed since it was shown or last journaled, synced before the view moves. Throws the
// medium's IoError; the view moves on all the same.
void journalCurrentProduct(const CommandContext& context);

// At start: a journal left by a program that ended without "Voltar" (a crash, a power cut, a kill)
// whose entries differ from dados.cot is offered. OK stores them as the spreadsheet import does
// (dados.bak kept, dados.cot replaced whole); Cancel keeps the journal aside as
// dados.jnl.descartado. A journal of another bid, or with nothing new, goes quietly. True when
// dados.cot was rewritten, for the header view to be shown again. Never stops the start: a journal
// that cannot be read is left where it is.
bool offerJournalRecovery(const CommandContext& context);

// "Cotação pelo código" and "Cotação pelo nome": converts when needed and sets the kind of search
// and the help's screen, before the window shows the search view.
void enterSearch(const CommandContext& context, bool byCode);

// "Buscar produto": loads the tables and looks for `text` as the search view asked. Not found: the
// tables unloaded, the error box, false. Found: `found` runs, then the products are read afresh
// for the product view (a failure there is shown and unloads the tables, false); true when the
// product view is to show the row selected.
bool findProduct(const CommandContext& context, const QString& text, const std::function<void()>& found);

// "Recomeçar": after the user confirms, the working file made again from the buyer's list with
// every price and brand cleared.
void restartQuotation(const CommandContext& context);
