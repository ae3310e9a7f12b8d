/*
 * Finds the texts that hold all of some words by intersecting ascending id lists in memory.
 * newestWithAll gets one list per word from textsWith, which queries the index on a cache miss,
 * and newestInAll intersects them. m_lists keeps the lists between calls, and m_held counts the
 * ids in them so that the cache can be emptied when it grows too large.
 */
#include "IndexPostings.h"

#include <algorithm>

namespace {

// Ids kept before the lists are read afresh: 16 MB, well inside the run's memory.
constexpr qsizetype kHeldLimit = 2'000'000;

} // namespace

IndexPostings::IndexPostings(SqliteDatabase& db)
    : m_word(db, "SELECT rowid FROM text_index WHERE text_index MATCH ? ORDER BY rowid")
{
}

IndexPostings::Texts IndexPostings::textsWith(const QString& word)
{
    // A word without texts is kept as an empty list, so it is not asked again either.
    const auto known = m_lists.constFind(word);
    if (known != m_lists.cend())
        return *known;
    auto texts = std::make_shared<std::vector<qint64>>();
    // Asked as a phrase, so that the index splits the word as it split the texts.
    m_word.bind(1, QLatin1Char('"') + word + QLatin1Char('"'));
    while (m_word.step())
        texts->push_back(m_word.integer(0));
    m_word.reset();
    m_held += qsizetype(texts->size());
    m_lists.insert(word, texts);
    return texts;
}

QList<qint64> IndexPostings::newestWithAll(const QStringList& words, int limit)
{
    // Tested between calls, so one call may pass the limit by the lists it loads itself.
    if (m_held > kHeldLimit) {
        m_lists.clear();
        m_held = 0;
    }
    // Shares ownership of the lists while the raw pointers in `lists` are in use.
    QList<Texts> held;
    QList<const std::vector<qint64>*> lists;
    for (const QString& word : words) {
        held.append(textsWith(word));
        lists.append(held.back().get());
    }
    return newestInAll(lists, limit);
}

QList<qint64> newestInAll(const QList<const std::vector<qint64>*>& lists, int limit)
{
    QList<qint64> found;
    if (lists.isEmpty() || limit <= 0)
        return found;
    QList<const std::vector<qint64>*> bySize = lists;
    std::sort(bySize.begin(), bySize.end(), [](const auto* a, const auto* b) { return a->size() < b->size(); });
    const std::vector<qint64>& shortest = *bySize.front();
    // Walking the shortest list from its end gives the newest ids first with the fewest lookups:
    // for {3, 8, 9} and {1, 3, 5, 9, 12} with limit 2, 9 is found, 8 is not, and 3 completes the
    // result. The binary search relies on the ascending order.
    for (auto id = shortest.crbegin(); id != shortest.crend() && found.size() < limit; ++id) {
        const bool inAll = std::all_of(bySize.cbegin() + 1, bySize.cend(), [&](const std::vector<qint64>* list) {
            return std::binary_search(list->cbegin(), list->cend(), *id);
        });
        if (inAll)
            found.append(*id);
    }
    return found;
}
