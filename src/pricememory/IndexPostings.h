#pragma once

#include "pricememory/SqliteDatabase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The texts holding each word, read from the full-text index once in a matching run and kept: the
// products of a bid ask for the same few hundred words thousands of times, and the index would
// read a common word's whole list again for each of them.
class IndexPostings
{
public:
    explicit IndexPostings(SqliteDatabase& db);

    // The newest `limit` texts holding every word, the newest first: what the index answers to
    // `"A" AND "B" … ORDER BY rowid DESC LIMIT limit`.
    QList<qint64> newestWithAll(const QStringList& words, int limit);

private:
    using Texts = std::shared_ptr<const std::vector<qint64>>;
    Texts textsWith(const QString& word);

    SqliteStatement m_word;
    QHash<QString, Texts> m_lists;
    qsizetype m_held = 0;
};

// The newest `limit` values found in every list, the newest (largest) first. Each list ascending.
QList<qint64> newestInAll(const QList<const std::vector<qint64>*>& lists, int limit);
