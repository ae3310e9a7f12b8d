#include "PriceMatching.h"

#include "pricememory/IndexPostings.h"
#include "pricememory/PriceStore.h"
#include "pricememory/ProductFeatures.h"
#include "pricememory/ProductText.h"
#include "pricememory/SearchWords.h"
#include "pricememory/SqliteDatabase.h"
#include "pricememory/StoredTexts.h"
#include "pricememory/TextSimilarity.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kBidOrigin = QStringLiteral("Processo %1 — %2 — %3");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString kShownDate = QStringLiteral("dd/MM/yyyy");

// How many texts the full-text index hands over for re-ranking, and the prices kept of each.
constexpr int kIndexHits = 12;
// Fewer hits than this for all the telling words, and the first three are enough.
constexpr int kEnoughHits = 4;
// The most similar texts whose prices are offered.
constexpr int kSimilarTexts = 4;
constexpr int kPricesPerText = 3;
// The newest bids of the buyer whose codes are compared.
constexpr int kCodeBids = 20;
// The texts whose words were worked out, kept for the next products while they are few.
constexpr qsizetype kTextCacheLimit = 30000;

struct StoredText
{
    QString canonicalUnit;
    QString normalized;
    // Worked out the first time the unit allows an offer: half the texts the index finds are
    // turned down by their unit alone.
    std::optional<ProductFeatures> features;

    const ProductFeatures& featuresOnce()
    {
        if (!features)
            features = productFeatures(normalized);
        return *features;
    }
};

// A candidate with what orders it among its equals and what tells the same price found twice.
struct Found
{
    PriceCandidate candidate;
    qint64 key = 0; // the entry's id; a price list row's id negated
    QString recordedAt;
};

bool ranksBefore(const Found& a, const Found& b)
{
    if (a.candidate.kind != b.candidate.kind)
        return a.candidate.kind < b.candidate.kind;
    if (a.candidate.percent != b.candidate.percent)
        return a.candidate.percent > b.candidate.percent;
    if (a.candidate.date != b.candidate.date)
        return a.candidate.date > b.candidate.date;
    if (a.recordedAt != b.recordedAt)
        return a.recordedAt > b.recordedAt;
    return a.key > b.key;
}

// A remembered price of the buyer's own code.
struct CodeEntry
{
    qint64 entryId = 0;
    qint64 textId = 0;
    TenThousandths price = 0;
    QString brand;
    int bid = 0; // into m_buyerBids
};

struct BuyerBid
{
    QString process;
    QString buyer;
    QDate date;
    QString recordedAt;
};

class CandidateSearch
{
public:
    CandidateSearch(SqliteDatabase& db, const QString& buyer, const QList<BidProduct>& products);

    QList<PriceCandidate> candidatesFor(const BidProduct& product, const OpenProduct& open,
                                        const QHash<QString, int>& bidCounts);

private:
    void loadBuyerCodes(SqliteDatabase& db, const QString& buyer, const QList<BidProduct>& products);
    StoredText& storedText(qint64 textId);
    void describe(PriceCandidate& candidate, qint64 textId);
    Found fromEntry(const SqliteStatement& row, MatchKind kind, int percent) const;
    void addPricesOf(qint64 textId, MatchKind kind, int percent);
    void add(Found found, qint64 textId);
    // Adds the texts the index finds for `query` to `hits`, the newest first.
    void indexHits(const QString& query, QList<qint64>& hits);

    QString m_listImportedAt;
    SqliteStatement m_byMatchKey;
    SqliteStatement m_entriesOfText;
    SqliteStatement m_listOfText;
    SqliteStatement m_text;
    SqliteStatement m_index;
    IndexPostings m_postings;
    QList<BuyerBid> m_buyerBids;
    QHash<qint32, QList<CodeEntry>> m_codes;
    QHash<qint64, std::shared_ptr<StoredText>> m_texts;
    // Units as stored, by their canonical spelling: a few dozen for the whole memory.
    QHash<QString, QString> m_units;
    // The product being matched.
    QHash<qint64, Found> m_found;
    QHash<qint64, qint64> m_textOfFound;
};

CandidateSearch::CandidateSearch(SqliteDatabase& db, const QString& buyer, const QList<BidProduct>& products)
    : m_byMatchKey(db, "SELECT id, normalized FROM product_texts WHERE match_key = ?"),
      // A text's prices are a handful (one a bid that used it); they are ranked with the others.
      m_entriesOfText(db, "SELECT e.id, e.price, e.brand, b.process, b.buyer, b.bid_date, b.recorded_at "
                          "FROM entries e JOIN bids b ON b.id = e.bid_id WHERE e.text_id = ?"),
      m_listOfText(db, "SELECT id, price, brand FROM price_list_entries WHERE text_id = ? LIMIT ?"),
      m_text(db, "SELECT name, unit, description, normalized FROM product_texts WHERE id = ?"),
      m_index(db, "SELECT rowid FROM text_index WHERE text_index MATCH ? ORDER BY rowid DESC LIMIT ?"), m_postings(db)
{
    SqliteStatement imported(db, "SELECT imported_at FROM price_list_imports WHERE id = 1");
    if (imported.step())
        m_listImportedAt = imported.text(0);
    if (!buyer.trimmed().isEmpty())
        loadBuyerCodes(db, buyer.trimmed(), products);
}

// The buyer's newest bids read once, in bid order, keeping the codes the open bid has: one pass
// through a few thousand rows instead of a search per product.
void CandidateSearch::loadBuyerCodes(SqliteDatabase& db, const QString& buyer, const QList<BidProduct>& products)
{
    QSet<qint32> codes;
    for (const BidProduct& product : products)
        codes.insert(product.code);
    SqliteStatement bids(db, "SELECT id, process, buyer, bid_date, recorded_at FROM bids WHERE buyer = ? "
                             "ORDER BY bid_date DESC, recorded_at DESC LIMIT ?");
    bids.bind(1, buyer).bind(2, kCodeBids);
    QList<qint64> ids;
    while (bids.step()) {
        ids.append(bids.integer(0));
        m_buyerBids.append({bids.text(1), bids.text(2), QDate::fromString(bids.text(3), Qt::ISODate), bids.text(4)});
    }
    SqliteStatement entries(db, "SELECT id, code, text_id, price, brand FROM entries WHERE bid_id = ?");
    for (int bid = 0; bid < ids.size(); ++bid) {
        entries.bind(1, ids.at(bid));
        while (entries.step()) {
            const qint32 code = qint32(entries.integer(1));
            if (codes.contains(code))
                m_codes[code].append(
                    {entries.integer(0), entries.integer(2), entries.integer(3), entries.text(4), bid});
        }
        entries.reset();
    }
}

StoredText& CandidateSearch::storedText(qint64 textId)
{
    const auto cached = m_texts.constFind(textId);
    if (cached != m_texts.cend())
        return **cached;
    if (m_texts.size() >= kTextCacheLimit)
        m_texts.clear();
    auto text = std::make_shared<StoredText>();
    m_text.bind(1, textId);
    if (m_text.step()) {
        const QString unit = m_text.text(1);
        auto known = m_units.constFind(unit);
        if (known == m_units.cend())
            known = m_units.insert(unit, canonicalUnit(unit));
        text->canonicalUnit = *known;
        text->normalized = m_text.text(3);
    }
    m_text.reset();
    return **m_texts.insert(textId, text);
}

void CandidateSearch::describe(PriceCandidate& candidate, qint64 textId)
{
    m_text.bind(1, textId);
    if (m_text.step()) {
        candidate.name = m_text.text(0);
        candidate.unit = m_text.text(1);
        candidate.description = m_text.text(2);
    }
    m_text.reset();
}

Found CandidateSearch::fromEntry(const SqliteStatement& row, MatchKind kind, int percent) const
{
    Found found;
    found.key = row.integer(0);
    PriceCandidate& c = found.candidate;
    c.kind = kind;
    c.percent = percent;
    c.price = row.integer(1);
    c.brand = row.text(2);
    c.date = QDate::fromString(row.text(5), Qt::ISODate);
    c.origin = kBidOrigin.arg(row.text(3), row.text(4), c.date.toString(kShownDate));
    found.recordedAt = row.text(6);
    return found;
}

void CandidateSearch::add(Found found, qint64 textId)
{
    const auto known = m_found.constFind(found.key);
    if (known != m_found.cend() && !ranksBefore(found, *known))
        return;
    m_textOfFound.insert(found.key, textId);
    m_found.insert(found.key, std::move(found));
}

void CandidateSearch::addPricesOf(qint64 textId, MatchKind kind, int percent)
{
    m_entriesOfText.bind(1, textId);
    while (m_entriesOfText.step())
        add(fromEntry(m_entriesOfText, kind, percent), textId);
    m_entriesOfText.reset();

    if (m_listImportedAt.isEmpty())
        return;
    m_listOfText.bind(1, textId).bind(2, kPricesPerText);
    while (m_listOfText.step()) {
        Found found;
        found.key = -m_listOfText.integer(0);
        found.candidate.kind = kind;
        found.candidate.percent = percent;
        found.candidate.price = m_listOfText.integer(1);
        found.candidate.brand = m_listOfText.text(2);
        found.candidate.origin = kPriceListOrigin;
        found.candidate.date = QDateTime::fromString(m_listImportedAt, kTimeFormat).date();
        found.recordedAt = m_listImportedAt;
        add(std::move(found), textId);
    }
    m_listOfText.reset();
}

void CandidateSearch::indexHits(const QString& query, QList<qint64>& hits)
{
    if (query.isEmpty())
        return;
    m_index.bind(1, query).bind(2, kIndexHits);
    while (m_index.step())
        hits.append(m_index.integer(0));
    m_index.reset();
}

QList<PriceCandidate> CandidateSearch::candidatesFor(const BidProduct& product, const OpenProduct& open,
                                                     const QHash<QString, int>& bidCounts)
{
    m_found.clear();
    m_textOfFound.clear();
    const QString& normalized = open.normalized;
    const ProductFeatures& features = open.features;
    const QString& unit = open.unit;
    const auto offerable = [&](StoredText& text) {
        return unitsCompatible(unit, text.canonicalUnit) && !featuresConflict(features, text.featuresOnce());
    };

    for (const CodeEntry& entry : m_codes.value(product.code)) {
        StoredText& text = storedText(entry.textId);
        // The same code counts only for the same unit; a buyer may reuse a code for other goods.
        if (text.canonicalUnit != unit || featuresConflict(features, text.featuresOnce()))
            continue;
        const BuyerBid& bid = m_buyerBids.at(entry.bid);
        Found found;
        found.key = entry.entryId;
        found.candidate.kind = MatchKind::SameCode;
        found.candidate.percent = 100;
        found.candidate.price = entry.price;
        found.candidate.brand = entry.brand;
        found.candidate.date = bid.date;
        found.candidate.origin = kBidOrigin.arg(bid.process, bid.buyer, bid.date.toString(kShownDate));
        found.recordedAt = bid.recordedAt;
        add(std::move(found), entry.textId);
    }

    QSet<qint64> seenTexts;
    m_byMatchKey.bind(1, matchKey(normalized));
    QList<qint64> sameTexts;
    while (m_byMatchKey.step()) {
        if (m_byMatchKey.text(1) == normalized)
            sameTexts.append(m_byMatchKey.integer(0));
    }
    m_byMatchKey.reset();
    for (const qint64 textId : sameTexts) {
        seenTexts.insert(textId);
        if (offerable(storedText(textId)))
            addPricesOf(textId, MatchKind::SameDescription, 100);
    }

    // Similar texts are looked for only when no price of the same code or description was found:
    // those are the prices to offer, and the index is the costly part of the matching.
    const QStringList words = m_found.isEmpty() ? tellingWords(open, bidCounts) : QStringList();
    QList<qint64> hits;
    if (!words.isEmpty()) {
        hits = m_postings.newestWithAll(words, kIndexHits);
        if (hits.size() < kEnoughHits && words.size() > 3)
            hits.append(m_postings.newestWithAll(words.mid(0, 3), kIndexHits));
        // The slow question only when nothing shares three of the words.
        if (hits.isEmpty())
            indexHits(kindAndAnyWordQuery(open.indexWords), hits);
    }
    QList<std::pair<double, qint64>> similar;
    for (const qint64 textId : std::as_const(hits)) {
        if (seenTexts.contains(textId))
            continue;
        seenTexts.insert(textId);
        StoredText& text = storedText(textId);
        if (!offerable(text))
            continue;
        const double similarity = textSimilarity(features, *text.features);
        if (similarity >= kMinimumSimilarity)
            similar.append({similarity, textId});
    }
    std::sort(similar.begin(), similar.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype i = 0; i < similar.size() && i < kSimilarTexts; ++i)
        addPricesOf(similar.at(i).second, MatchKind::Similar, qBound(1, qRound(similar.at(i).first * 100), 99));

    QList<Found> ranked = m_found.values();
    std::sort(ranked.begin(), ranked.end(), ranksBefore);
    if (ranked.size() > kMaxCandidates)
        ranked.resize(kMaxCandidates);
    QList<PriceCandidate> candidates;
    candidates.reserve(ranked.size());
    for (Found& found : ranked) {
        describe(found.candidate, m_textOfFound.value(found.key));
        candidates.append(std::move(found.candidate));
    }
    return candidates;
}

} // namespace

QList<ProductSuggestions> suggestionsFor(PriceStore& store, const QList<BidProduct>& products, const QString& buyer)
{
    QList<ProductSuggestions> suggestions;
    store.read([&](SqliteDatabase& db) {
        suggestions.clear();
        CandidateSearch search(db, buyer, products);
        QList<OpenProduct> opened;
        opened.reserve(products.size());
        QHash<QString, int> bidCounts;
        for (const BidProduct& product : products) {
            opened.append(openProduct(product));
            for (const QString& word : std::as_const(opened.back().indexWords))
                ++bidCounts[word];
        }
        for (qsizetype i = 0; i < products.size(); ++i) {
            QList<PriceCandidate> candidates = search.candidatesFor(products.at(i), opened.at(i), bidCounts);
            if (!candidates.isEmpty())
                suggestions.append({i, products.at(i).code, std::move(candidates)});
        }
    });
    return suggestions;
}
