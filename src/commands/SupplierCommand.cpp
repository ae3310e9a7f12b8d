/*
 * Leads the user through a supplier change: confirm, read the header line, check it, ask, write,
 * redraw, report. Declining or cancelling returns before anything is changed.
 */
#include "SupplierCommand.h"

#include "commands/CommandContext.h"
#include "common/CommandError.h"
#include "common/Medium.h"
#include "common/Prompter.h"
#include "header/HeaderLine.h"
#include "header/SupplierRegistration.h"
#include "products/QuotationState.h"

void askAndChangeSupplier(const CommandContext& c, SupplierAsker& asker, const std::function<void()>& showHeader)
{
    if (!c.prompter.confirm(kAskChangeSupplier))
        return;
    const QStringList items = tokenizeHeaderLine(c.medium.readFirstLine(kRegcabFile));
    // Refused before the dialog, so nobody types a supplier that cannot be written.
    const QString problem = headerRewriteProblem(items);
    if (!problem.isEmpty())
        throw CommandError(problem);
    QString nome;
    QString cnpj_cpf;
    // Only a line of seven items supplies the dialog's initial values, at indexes 2 and 6;
    // otherwise both start empty.
    if (items.size() == 7) {
        nome = items.at(2);
        cnpj_cpf = items.at(6);
    }
    const std::optional<SupplierEntry> entry = asker.askSupplier(nome, cnpj_cpf);
    if (!entry)
        return;
    // Uses the items that passed the check above, without reading the file again.
    changeSupplier(c.state, c.medium, items, *entry);
    c.state.fornecedor_ok = true;
    showHeader();
    c.state.cabecalho.produtos_ok = 1;
    c.state.fornecedor_ok = true;
    c.prompter.information(kSupplierChanged);
}
