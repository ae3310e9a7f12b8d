#pragma once

#include <QString>

#include <functional>

class SupplierAsker;
struct CommandContext;

inline const QString kAskChangeSupplier = QStringLiteral("Deseja alterar dados do fornecedor?");
inline const QString kSupplierChanged = QStringLiteral("Informações alteradas");

// "Fornecedor": after the user confirms, the supplier dialog filled with the supplier that
// regcab.txt names, then regcab.txt and cliente.cot rewritten for the one typed. A header line that
// cannot take a new supplier is refused before the dialog opens. `showHeader` runs once the record
// holds the new supplier, before the user is told.
void askAndChangeSupplier(const CommandContext& context, SupplierAsker& asker, const std::function<void()>& showHeader);
