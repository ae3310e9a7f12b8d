#pragma once

#include "pricememory/PriceMemoryTypes.h"
#include "pricememory/SqliteDatabase.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The supplier's price memory: one SQLite file on the supplier's computer, never on the bid's
// medium, readable by the supplier alone (folder 0700, file 0600). Two windows of the program may
// use it at once: writes wait for each other and each is one transaction, so a crash leaves a bid
// recorded whole or not at all.
// Every failure is a PriceStoreError. A file that is not a usable memory is set aside under a name
// of its own and a new memory started; damagedNotice() then says so, once.
class PriceStore
{
public:
    // $XDG_DATA_HOME/cotacao/precos.sqlite.
    static QString defaultPath();

    explicit PriceStore(QString path = defaultPath());

    const QString& path() const { return m_path; }

    // Opens the memory, creating it when missing; every other call opens it when needed.
    void open();
    void close();

    // "O histórico de preços estava danificado e foi guardado como %1. ..." after the memory was
    // set aside, the first time it is asked for; empty otherwise.
    QString takeDamagedNotice();

    // Records the products as the prices of one bid; a bid of the same buyer and process is
    // replaced. Returns the bid's id.
    qint64 recordBid(const BidHeader& header, const QList<BidProduct>& products,
                     const QDateTime& recordedAt = QDateTime::currentDateTime());
    // Replaces the price list, then merges the index (see mergeIndex).
    void replacePriceList(const QList<PriceListEntry>& entries,
                          const QDateTime& importedAt = QDateTime::currentDateTime());

    // Each forgetting also takes the forgotten texts out of the index (a merge) and, for everything,
    // out of the file and its log.
    void forgetBid(qint64 bidId);
    void forgetPriceList();
    void forgetEverything();

    // Merges the full-text index into one piece. Recording leaves it in pieces, and a matching run
    // asks it once per product of the open bid: merged, the new texts of a bid are found two to three
    // times faster. About half a second for a million prices, so for a moment nobody waits on, not
    // for every recording.
    void mergeIndex();
    // The same once this store has added kMergeAfterTexts texts since its last merge: a proposal of
    // a buyer's usual goods adds few, a new buyer's a few thousand.
    void mergeIndexIfGrown();
    static constexpr int kMergeAfterTexts = 1000;

    // Newest first.
    QList<StoredBid> bids();
    PriceListSummary priceList();
    // Neither a bid nor a price list: what the window explains how to fill.
    bool isEmpty();

    // Runs `reads` in one read transaction, so that another window's recording does not change
    // the answer half-way; on a memory found damaged, once more on a new one.
    void read(const std::function<void(SqliteDatabase&)>& reads);

private:
    void openOnce();
    void prepareFiles();
    void setAside();
    // Runs `work`; when the memory turns out damaged, sets it aside and runs `work` once more on a
    // new one.
    template <typename Work> auto guarded(Work work) -> decltype(work());

    QString m_path;
    SqliteDatabase m_db;
    QString m_damagedCopy;
    int m_textsSinceMerge = 0;
};
