/*
 * Lets the user fill the open bid with prices remembered from earlier bids or a price list, and
 * maintain that memory meanwhile. The command loads the products, opens a session over the store
 * and hands it to the window where prices are chosen. Changes to the memory made through the
 * session share one wrapper, which rebuilds the offers after a success and shows errors. The
 * chosen prices are written to the products, and the working file saved, only after that window
 * returns.
 */
#include "PriceMemoryCommands.h"

#include "commands/CommandContext.h"
#include "commands/ProductLoading.h"
#include "common/CommandError.h"
#include "common/CountText.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "common/Prompter.h"
#include "pricememory/BidHistory.h"
#include "pricememory/OpenBidProducts.h"
#include "pricememory/PriceMatching.h"
#include "pricememory/PriceStore.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

PriceMemorySession::PriceMemorySession(PriceStore& store, QList<BidProduct> products, QString buyer, Prompter& prompter,
                                       PriceMemoryWindows& windows)
    : m_store(store), m_products(std::move(products)), m_buyer(std::move(buyer)), m_prompter(prompter),
      m_windows(windows)
{
}

void PriceMemorySession::refresh()
{
    // An empty memory skips the matching; m_empty keeps that case apart from a memory that merely
    // has no offer for these products.
    m_empty = m_store.isEmpty();
    m_offers = m_empty ? QList<PriceOffer>() : priceOffers(m_products, suggestionsFor(m_store, m_products, m_buyer));
    showDamagedNotice();
}

void PriceMemorySession::showDamagedNotice()
{
    const QString notice = m_store.takeDamagedNotice();
    if (!notice.isEmpty())
        m_prompter.information(notice);
}

// Runs work and returns true only if it went through. False from work means the user backed out,
// so the offers stay as they are. The refresh is inside the try as well: if it throws a
// CommandError, the result is false although the change itself was already made.
template <typename Work> bool PriceMemorySession::changeMemory(Work work)
{
    try {
        if (!work())
            return false;
        refresh();
        return true;
    } catch (const CommandError& error) {
        showDamagedNotice();
        m_prompter.errorBox(error);
        return false;
    }
}

bool PriceMemorySession::addBid()
{
    const QString folder = m_windows.askBidFolder();
    if (folder.isEmpty())
        return false;
    return changeMemory([&] {
        const AddedBid added = addBidFolder(m_store, folder);
        m_prompter.information(
            kBidAdded.arg(added.header.process, countText(added.products, kBidAddedProduct, kBidAddedProducts)));
        return true;
    });
}

bool PriceMemorySession::importPriceList()
{
    const QString path = m_windows.askPriceListFile();
    if (path.isEmpty())
        return false;
    const PriceListReading reading = readPriceListFile(path);
    if (!reading.failure.isEmpty()) {
        m_prompter.error(reading.failure);
        return false;
    }
    // The review comes first in the condition, so the user sees it even when no entry could be
    // read; an empty list then never replaces the stored one.
    if (!m_windows.reviewPriceList(reading) || reading.entries.isEmpty())
        return false;
    return changeMemory([&] {
        m_store.replacePriceList(reading.entries);
        return true;
    });
}

bool PriceMemorySession::forget()
{
    // The questions run inside the wrapper, so a CommandError raised while listing the bids is
    // also shown to the user. Each refusal returns before the store is changed.
    return changeMemory([&] {
        const std::optional<ForgetTarget> target = m_windows.askWhatToForget(m_store.bids(), m_store.priceList());
        if (!target)
            return false;
        switch (target->kind) {
        case ForgetTarget::Kind::Bid:
            if (!m_prompter.confirm(kAskForgetBid.arg(target->bidText)))
                return false;
            m_store.forgetBid(target->bidId);
            break;
        case ForgetTarget::Kind::PriceList:
            if (!m_prompter.confirm(kAskForgetPriceList))
                return false;
            m_store.forgetPriceList();
            break;
        case ForgetTarget::Kind::Everything:
            if (!m_prompter.confirm(kAskForgetEverything))
                return false;
            m_store.forgetEverything();
            break;
        }
        return true;
    });
}

void applyPreviousPrices(const CommandContext& c, PriceMemoryWindows& windows)
{
    PriceStore store;
    applyPreviousPrices(c, windows, store);
}

void applyPreviousPrices(const CommandContext& c, PriceMemoryWindows& windows, PriceStore& store)
{
    QuotationState& s = c.state;
    // Its destructor runs on every return from here on, including the early one when nothing is
    // chosen.
    const UnloadAtEnd unload(s);
    loadProducts(c);
    c.progress.close();

    PriceMemorySession session(store, openBidProducts(s), bidHeaderOf(s.cabecalho, QDate()).buyer, c.prompter, windows);
    session.refresh();
    const std::optional<QList<PriceChoice>> chosen = windows.choosePrices(session);
    if (!chosen || chosen->isEmpty())
        return;

    // Must come before grava_dados, so that the copy holds the prices from before this command.
    backUpWorkingFile(c.medium);
    for (const PriceChoice& choice : *chosen) {
        // A row counts only below both the product count and the table size: with qt_prod 3 and
        // ten records, rows 0 to 2 are accepted and others skipped.
        if (choice.productRow >= 0 && choice.productRow < qMin(qsizetype(s.qt_prod), s.mat_prod.size()))
            storeAsTyped(s.mat_prod[choice.productRow], choice.candidate);
    }
    grava_dados(s, c.medium, c.progress);
    c.progress.close();
    c.prompter.information(countText(chosen->size(), kPriceApplied, kPricesApplied));
}
