#pragma once

#include <QString>

#include <functional>

struct CommandContext;

inline const QString kNoProducts = QStringLiteral("Esta licitação não tem produtos para cotar.");
inline const QString kAskLeaveUnsaved =
    QStringLiteral("Não foi possível gravar os preços.\r\rDeseja voltar sem gravar? Os preços e marcas digitados "
                   "desde a última gravação serão perdidos.");
inline const QString kAskClearAll = QStringLiteral("Voce deseja limpar todas as cotações?");
inline const QString kAllCleared = QStringLiteral("Todas as cotações foram apagadas!");
inline const QString kCodeNotFound = QStringLiteral("O Código ");
inline const QString kNameNotFound = QStringLiteral("O Nome ");
inline const QString kNotFoundEnd = QStringLiteral("não foi encontrado!");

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
