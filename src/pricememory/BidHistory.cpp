/*
 * Turns a quotation into a bid header and a list of priced products and hands both to the price
 * store, by two routes. recordFinalProposal works on the state it is given and turns exceptions
 * from recording and merging into box texts. addBidFolder loads a folder into a state of its own
 * and lets errors reach its caller. Both go through quotedProducts and bidHeaderOf, so a bid is
 * filtered and named alike on either route.
 */
#include "BidHistory.h"

#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "header/HeaderLine.h"
#include "pricememory/OpenBidProducts.h"
#include "pricememory/PriceStore.h"
#include "pricememory/PriceStoreError.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// carrega_matriz loads the descriptions alone for any selection but its named ones.
const QString kDescriptionsOnly = QStringLiteral("-");

} // namespace

BidHeader bidHeaderOf(const dad_cab& cabecalho, const QDate& date)
{
    // The price matching compares the buyer exactly with a trimmed text, so blanks around cidade
    // have to go before the bid is recorded.
    return {cabecalho.cidade.trimmed(), cabecalho.processo.trimmed(), date};
}

QList<BidProduct> quotedProducts(const QuotationState& state)
{
    QList<BidProduct> products = openBidProducts(state);
    // Dropping rows breaks the link between list index and row of mat_prod that openBidProducts
    // gives, so this result must not be used to find a row.
    products.removeIf([](const BidProduct& product) { return product.price <= 0; });
    return products;
}

QStringList recordFinalProposal(PriceStore& store, const QuotationState& state, const QDate& date)
{
    QStringList boxes;
    try {
        // When recordBid throws, the merge is skipped and the reason ends up in a box.
        store.recordBid(bidHeaderOf(state.cabecalho, date), quotedProducts(state));
        store.mergeIndexIfGrown();
    } catch (const CommandError& error) {
        boxes.append(kHistoryNotUpdated.arg(error.boxText()));
    } catch (const std::exception& error) {
        boxes.append(kHistoryNotUpdated.arg(QString::fromLocal8Bit(error.what())));
    }
    // Asked after success and failure alike, and put first so that it is read before the failure's
    // reason.
    const QString notice = store.takeDamagedNotice();
    if (!notice.isEmpty())
        boxes.prepend(notice);
    return boxes;
}

AddedBid addBidFolder(PriceStore& store, const QString& folder)
{
    const Medium medium(folder);
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (!medium.exists(kDadosFile))
        throw CommandError(kFolderWithoutDados.arg(shownFolder));
    if (!medium.exists(kRegcabFile))
        throw CommandError(kFolderWithoutRegcab.arg(shownFolder));

    QuotationState state;
    NullProgress progress;
    carrega_produtos(state, medium, progress);
    if (medium.exists(kRegdesFile))
        carrega_matriz(state, medium, progress, kDescriptionsOnly);
    // Checked before the store is touched, so a refused folder leaves no bid behind.
    const QList<BidProduct> products = quotedProducts(state);
    if (products.isEmpty())
        throw CommandError(kFolderWithoutQuotes.arg(shownFolder));

    const dad_cab cabecalho = headerRecordFromLine(medium.readFirstLine(kRegcabFile), dad_cab());
    const QDate date = QFileInfo(medium.pathFor(kDadosFile)).lastModified().date();
    const BidHeader header = bidHeaderOf(cabecalho, date);
    store.recordBid(header, products);
    // An older bid is added while the supplier waits for it anyway; its texts are new to the index.
    store.mergeIndex();
    return {header, int(products.size())};
}
