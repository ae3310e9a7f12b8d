#include "PriceMatching.h"

#include "pricememory/PriceStore.h"
#include "pricememory/ProductFeatures.h"
#include "pricememory/ProductText.h"
#include "pricememory/SqliteDatabase.h"
#include "pricememory/StoredTexts.h"
#include "pricememory/TextSimilarity.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

const QString kBidOrigin = QStringLiteral("Processo %1 — %2 — %3");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString kShownDate = QStringLiteral("dd/MM/yyyy");

// How many texts the full-text index hands over for re-ranking, and the prices kept of each.
constexpr int kIndexHits = 12;
constexpr int kPricesPerText = 3;
// The words of a product put to the index; the first of its text say most of what it is.
constexpr int kQueryWords = 10;
// The texts whose words were worked out, kept for the next products while they are few.
constexpr qsizetype kTextCacheLimit = 50000;

struct StoredText
{
    QString canonicalUnit;
    ProductFeatures features;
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

// The index's query for a normalised text: its words joined by OR, a short word also as the start of
// a longer one (the buyer who wrote "ESF" and the one who wrote "ESFEROGRAFICA").
QString indexQuery(const ProductFeatures& features)
{
    QStringList terms;
    for (const QString& word : features.words) {
        if (terms.size() == kQueryWords)
            break;
        if (word.contains(QLatin1Char('=')) || word.contains(QLatin1Char(',')) || word.size() < 2)
            continue;
        const bool abbreviation = word.size() <= 5 && std::all_of(word.cbegin(), word.cend(), [](QChar c) {
                                      return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
                                  });
        terms.append(QLatin1Char('"') + word + QLatin1Char('"') + (abbreviation ? QStringLiteral("*") : QString()));
    }
    return terms.join(QStringLiteral(" OR "));
}

class CandidateSearch
{
public:
    CandidateSearch(SqliteDatabase& db, const QString& buyer)
        : m_buyer(buyer.trimmed()),
          m_byCode(db, "SELECT e.id, e.price, e.brand, b.process, b.buyer, b.bid_date, b.recorded_at, e.text_id "
                       "FROM entries e JOIN bids b ON b.id = e.bid_id "
                       "WHERE e.code = ? AND b.buyer = ? ORDER BY b.bid_date DESC, b.recorded_at DESC LIMIT 20"),
          m_byMatchKey(db, "SELECT id, normalized FROM product_texts WHERE match_key = ?"),
          m_entriesOfText(db, "SELECT e.id, e.price, e.brand, b.process, b.buyer, b.bid_date, b.recorded_at "
                              "FROM entries e JOIN bids b ON b.id = e.bid_id "
                              "WHERE e.text_id = ? ORDER BY b.bid_date DESC, b.recorded_at DESC LIMIT ?"),
          m_listOfText(db, "SELECT id, price, brand FROM price_list_entries WHERE text_id = ? LIMIT ?"),
          m_text(db, "SELECT name, unit, description, normalized FROM product_texts WHERE id = ?"),
          m_index(db, "SELECT rowid FROM text_index WHERE text_index MATCH ? ORDER BY rank LIMIT ?")
    {
        SqliteStatement imported(db, "SELECT imported_at FROM price_list_imports WHERE id = 1");
        if (imported.step())
            m_listImportedAt = imported.text(0);
    }

    QList<PriceCandidate> candidatesFor(const BidProduct& product);

private:
    const StoredText& storedText(qint64 textId);
    void describe(PriceCandidate& candidate, qint64 textId);
    Found fromEntry(const SqliteStatement& row, MatchKind kind, int percent) const;
    void addPricesOf(qint64 textId, MatchKind kind, int percent);
    void add(Found found, qint64 textId);

    QString m_buyer;
    QString m_listImportedAt;
    SqliteStatement m_byCode;
    SqliteStatement m_byMatchKey;
    SqliteStatement m_entriesOfText;
    SqliteStatement m_listOfText;
    SqliteStatement m_text;
    SqliteStatement m_index;
    QHash<qint64, std::shared_ptr<StoredText>> m_texts;
    // The product being matched.
    QHash<qint64, Found> m_found;
    QHash<qint64, qint64> m_textOfFound;
};

const StoredText& CandidateSearch::storedText(qint64 textId)
{
    const auto cached = m_texts.constFind(textId);
    if (cached != m_texts.cend())
        return **cached;
    if (m_texts.size() >= kTextCacheLimit)
        m_texts.clear();
    auto text = std::make_shared<StoredText>();
    m_text.bind(1, textId);
    if (m_text.step()) {
        text->canonicalUnit = canonicalUnit(m_text.text(1));
        text->features = productFeatures(m_text.text(3));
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
    c.date = QDate::fromString(row.text(5), kDateFormat);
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
    m_entriesOfText.bind(1, textId).bind(2, kPricesPerText);
    while (m_entriesOfText.step())
        add(fromEntry(m_entriesOfText, kind, percent), textId);
    m_entriesOfText.reset();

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

QList<PriceCandidate> CandidateSearch::candidatesFor(const BidProduct& product)
{
    m_found.clear();
    m_textOfFound.clear();
    const QString normalized = productMatchText(product.name.trimmed(), product.description.trimmed());
    const ProductFeatures features = productFeatures(normalized);
    const QString unit = canonicalUnit(product.unit);
    const auto offerable = [&](const StoredText& text) {
        return unitsCompatible(unit, text.canonicalUnit) && !featuresConflict(features, text.features);
    };

    if (!m_buyer.isEmpty()) {
        m_byCode.bind(1, product.code).bind(2, m_buyer);
        QList<std::pair<Found, qint64>> sameCode;
        while (m_byCode.step())
            sameCode.append({fromEntry(m_byCode, MatchKind::SameCode, 100), m_byCode.integer(7)});
        m_byCode.reset();
        for (auto& [found, textId] : sameCode) {
            const StoredText& text = storedText(textId);
            // The same code counts only for the same unit; a list's missing unit is no help here.
            if (text.canonicalUnit == unit && !featuresConflict(features, text.features))
                add(std::move(found), textId);
        }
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

    const QString query = indexQuery(features);
    if (!query.isEmpty()) {
        QList<qint64> hits;
        m_index.bind(1, query).bind(2, kIndexHits);
        while (m_index.step())
            hits.append(m_index.integer(0));
        m_index.reset();
        for (const qint64 textId : hits) {
            if (seenTexts.contains(textId))
                continue;
            const StoredText& text = storedText(textId);
            if (!offerable(text))
                continue;
            const double similarity = textSimilarity(features, text.features);
            if (similarity >= kMinimumSimilarity)
                addPricesOf(textId, MatchKind::Similar, qBound(1, qRound(similarity * 100), 99));
        }
    }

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
        CandidateSearch search(db, buyer);
        for (qsizetype i = 0; i < products.size(); ++i) {
            QList<PriceCandidate> candidates = search.candidatesFor(products.at(i));
            if (!candidates.isEmpty())
                suggestions.append({i, products.at(i).code, std::move(candidates)});
        }
    });
    return suggestions;
}
