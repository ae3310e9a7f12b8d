#pragma once

#include "commands/PriceOffers.h"
#include "pricememory/PriceListReading.h"
#include "pricememory/PriceMemoryTypes.h"

#include <QList>
#include <QString>

#include <optional>

class PriceMemorySession;
class PriceStore;
class Prompter;
struct CommandContext;
struct QuotationState;

// What the supplier chose to forget in "Esquecer...".
struct ForgetTarget
{
    enum class Kind
    {
        Bid,
        PriceList,
        Everything,
    };
    Kind kind = Kind::Everything;
    qint64 bidId = 0; // for Kind::Bid
    QString bidText;  // the bid as the window named it, for the confirmation
};

// A ticked row of "Preços anteriores" with the candidate chosen for it.
struct PriceChoice
{
    qsizetype productRow = 0;
    PriceCandidate candidate;
};

// The windows "Preços anteriores" asks through: the program's own, or a test's answers.
class PriceMemoryWindows
{
public:
    virtual ~PriceMemoryWindows() = default;
    // Shows the session's offers, which its buttons may change; the ticked rows with their chosen
    // candidates on "Aplicar", nullopt on "Cancelar".
    virtual std::optional<QList<PriceChoice>> choosePrices(PriceMemorySession& session) = 0;
    // An older bid's folder; empty when cancelled.
    virtual QString askBidFolder() = 0;
    // The supplier's price list (xlsx, ods or csv); empty when cancelled.
    virtual QString askPriceListFile() = 0;
    // Shows what was read, the rows in error included; true only when the supplier chose to store it.
    virtual bool reviewPriceList(const PriceListReading& reading) = 0;
    // What to forget; nullopt when cancelled.
    virtual std::optional<ForgetTarget> askWhatToForget(const QList<StoredBid>& bids,
                                                        const PriceListSummary& priceList) = 0;
};

inline const QString kMemoryEmpty =
    QStringLiteral("O histórico de preços está vazio. Ele guarda os preços de cada proposta final emitida; para "
                   "começar agora, adicione a pasta de uma licitação anterior ou importe a sua tabela de preços.");
inline const QString kNoOffers = QStringLiteral("Nenhum produto desta licitação tem preço no histórico de preços.");
inline const QString kBidAdded = QStringLiteral("Licitação adicionada: processo %1, %2.");
inline const QString kBidAddedProduct = QStringLiteral("%1 produto");
inline const QString kBidAddedProducts = QStringLiteral("%1 produtos");
inline const QString kAskForgetBid = QStringLiteral("Esquecer os preços da licitação %1?");
inline const QString kAskForgetPriceList = QStringLiteral("Esquecer a tabela de preços?");
inline const QString kAskForgetEverything =
    QStringLiteral("Esquecer todo o histórico de preços, com as licitações e a tabela de preços?");
inline const QString kPricesApplied = QStringLiteral("%1 preços aplicados.");
inline const QString kPriceApplied = QStringLiteral("%1 preço aplicado.");

// The memory as one run of "Preços anteriores" works it: the offers for the open bid, and the
// buttons of the window, each of which asks, shows its boxes and refreshes the offers. A failing
// memory shows its error box and leaves the offers as they were.
class PriceMemorySession
{
public:
    PriceMemorySession(PriceStore& store, QList<BidProduct> products, QString buyer, Prompter& prompter,
                       PriceMemoryWindows& windows);

    const QList<PriceOffer>& offers() const { return m_offers; }
    // Neither a bid nor a price list: the window explains how the memory is filled.
    bool memoryEmpty() const { return m_empty; }

    // "Adicionar licitação...", "Importar tabela de preços..." and "Esquecer...": true when the
    // memory changed and the offers were refreshed.
    bool addBid();
    bool importPriceList();
    bool forget();

    // Asks the memory again, and says once when it was found damaged and started anew; throws what
    // the memory throws.
    void refresh();

private:
    template <typename Work> bool changeMemory(Work work);
    void showDamagedNotice();

    PriceStore& m_store;
    QList<BidProduct> m_products;
    QString m_buyer;
    Prompter& m_prompter;
    PriceMemoryWindows& m_windows;
    QList<PriceOffer> m_offers;
    bool m_empty = true;
};

// "Preços anteriores": converts when needed and loads the products, shows the memory's offers and,
// on "Aplicar", stores the chosen prices and brands as typing them would, dados.cot kept as dados.bak
// and replaced whole. "Cancelar" writes nothing; the tables are unloaded however it ends.
void applyPreviousPrices(const CommandContext& context, PriceMemoryWindows& windows);
// The same on a memory of the caller's.
void applyPreviousPrices(const CommandContext& context, PriceMemoryWindows& windows, PriceStore& store);
