#include "ProductCommands.h"

#include "commands/CommandContext.h"
#include "commands/ProductLoading.h"
#include "common/CommandError.h"
#include "common/Prompter.h"
#include "common/ProgressReporter.h"
#include "products/ProductConversion.h"
#include "common/Conversions.h"
#include "common/CountText.h"
#include "common/Medium.h"
#include "products/PriceJournal.h"
#include "products/ProductLookup.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

namespace {

const QString kByCode = QStringLiteral("C");
const QString kByName = QStringLiteral("N");
const QString kLoadAll = QStringLiteral("A");

// Once dados.cot holds every entry the journal has nothing left to give; a journal that cannot be
// removed holds only what dados.cot holds, and the next start removes it quietly.
void removeJournal(const Medium& medium)
{
    try {
        if (medium.exists(kJournalFile))
            medium.remove(kJournalFile);
    } catch (const CommandError&) {
    }
}

void setJournalAside(const Medium& medium)
{
    try {
        medium.rename(kJournalFile, kJournalDiscardedFile);
    } catch (const CommandError&) {
    }
}

// The error box that ends a command, with the progress window closed first so it does not stay
// over a window that waits for the box.
void showError(const CommandContext& c, const CommandError& error)
{
    c.progress.close();
    c.prompter.errorBox(error);
}

} // namespace

bool openProductView(const CommandContext& c, const std::function<void()>& loaded)
{
    convertWhenNeeded(c);
    carrega_matriz(c.state, c.medium, c.progress, kLoadAll);
    c.state.prod_atual = 0;
    c.state.prod_sel = 0;
    loaded();
    if (c.state.qt_prod <= 0 || c.state.mat_prod.isEmpty()) {
        c.state.descarrega_matriz();
        c.prompter.information(kNoProducts);
        return false;
    }
    return true;
}

bool closeProductView(const CommandContext& c, const std::function<bool()>& mayAsk,
                      const std::function<void()>& hideView)
{
    // Saved before the view changes: a failed save leaves the user in the product view with every
    // entry still there, to try again, or to leave without them once the question is answered OK.
    bool saved = false;
    try {
        grava_dados(c.state, c.medium, c.progress);
        saved = true;
    } catch (const CommandError& error) {
        if (!mayAsk()) {
            c.progress.close();
            return false;
        }
        showError(c, error);
        if (!c.prompter.confirm(kAskLeaveUnsaved))
            return false;
    }
    c.state.tela_ajuda = 1;
    hideView();
    c.state.descarrega_matriz();
    c.state.journalBase.reset();
    // Left without saving, the journal is what is left of the entries: the next start offers them.
    if (saved)
        removeJournal(c.medium);
    return true;
}

void productShown(QuotationState& state)
{
    if (state.prod_atual >= 0 && state.prod_atual < state.mat_prod.size())
        state.journalBase = journalEntryFor(state.mat_prod, state.prod_atual);
    else
        state.journalBase.reset();
}

void journalCurrentProduct(const CommandContext& c)
{
    QuotationState& s = c.state;
    if (s.prod_atual < 0 || s.prod_atual >= s.mat_prod.size())
        return;
    const JournalEntry now = journalEntryFor(s.mat_prod, s.prod_atual);
    if (s.journalBase && *s.journalBase == now)
        return;
    appendToJournal(c.medium, s.cabecalho.processo, now);
    s.journalBase = now;
}

bool offerJournalRecovery(const CommandContext& c)
{
    QuotationState& s = c.state;
    JournalContents journal;
    try {
        if (!c.medium.exists(kJournalFile))
            return false;
        journal = readJournal(c.medium.readAll(kJournalFile));
    } catch (const CommandError&) {
        return false;
    }
    if (!journal.valid || journal.processo != retira_brancos(s.cabecalho.processo)) {
        // Not this bid's: nothing in it can be applied here, and the next session must not meet it.
        setJournalAside(c.medium);
        return false;
    }

    const UnloadAtEnd unload(s);
    convertWhenNeeded(c);
    carrega_matriz(s, c.medium, c.progress, kLoadAll);
    c.progress.close();
    const QList<JournalEntry> changes = journalChanges(journal, s.mat_prod, s.qt_prod);
    if (changes.isEmpty()) {
        removeJournal(c.medium);
        return false;
    }
    if (!c.prompter.confirm(countText(changes.size(), kAskRecoverJournalOne, kAskRecoverJournal))) {
        c.medium.rename(kJournalFile, kJournalDiscardedFile);
        c.prompter.information(kJournalSetAside);
        return false;
    }
    backUpWorkingFile(c.medium);
    applyJournal(changes, s.mat_prod);
    grava_dados(s, c.medium, c.progress);
    c.progress.close();
    removeJournal(c.medium);
    c.prompter.information(countText(changes.size(), kJournalRecoveredOne, kJournalRecovered));
    return true;
}

void enterSearch(const CommandContext& c, bool byCode)
{
    convertWhenNeeded(c);
    c.state.tipo_busca = byCode ? kByCode : kByName;
    c.state.tela_ajuda = byCode ? 3 : 4;
}

bool findProduct(const CommandContext& c, const QString& text, const std::function<void()>& found)
{
    QuotationState& s = c.state;
    carrega_matriz(s, c.medium, c.progress, kLoadAll);
    s.prod_atual = 0;
    s.prod_sel = -1;
    const bool byCode = s.tipo_busca == kByCode;
    if (byCode) {
        if (const std::optional<qint32> codigo = searchedCode(text))
            s.prod_sel = lastRowWithCode(s.mat_prod, s.qt_prod, *codigo);
    } else {
        s.prod_sel = lastRowWithName(s.mat_prod, s.qt_prod, text);
    }
    // The scan used prod_atual as its cursor and leaves it past the last row.
    s.prod_atual = s.qt_prod;

    if (s.prod_sel == -1) {
        s.descarrega_matriz();
        c.prompter.error((byCode ? kCodeNotFound : kNameNotFound).arg(text));
        s.prod_sel = 0;
        return false;
    }
    found();
    // The product view reads its rows afresh, as opening it does; the specifications and
    // descriptions just read serve it as they are, since reading them is most of a big bid's load.
    s.mat_prod.clear();
    s.mat_prod.squeeze();
    try {
        carrega_produtos(s, c.medium, c.progress);
    } catch (const CommandError& error) {
        // Not an empty window with only the help to offer: back to the header view.
        showError(c, error);
        s.descarrega_matriz();
        s.prod_sel = 0;
        return false;
    }
    return true;
}

void restartQuotation(const CommandContext& c)
{
    if (!c.prompter.confirm(kAskClearAll))
        return;
    cria_tab_produtos(c.state, c.medium, c.progress, ConversionMode::ReplaceQuotedWork);
    // Prices of a session that was never saved must not come back over the cleared ones.
    removeJournal(c.medium);
    c.prompter.information(kAllCleared);
}
