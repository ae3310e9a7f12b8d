#pragma once

#include "pricememory/PriceMemoryTypes.h"
#include "pricememory/ProductFeatures.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the matching asks the full-text index for a product of the open bid.

// A product of the open bid, read once for the whole run.
struct OpenProduct
{
    QString normalized;
    ProductFeatures features;
    QString unit;
    QStringList indexWords;   // the words the index may be asked for, in text order
    QSet<QString> quantities; // those of them that are numbers with a unit after them
};

OpenProduct openProduct(const BidProduct& product);

// The words that tell a product from the others, at most four; `bidCounts` is how many products of
// the open bid use each word.
QStringList tellingWords(const OpenProduct& product, const QHash<QString, int>& bidCounts);

// Texts holding the first word and any of the others.
QString kindAndAnyWordQuery(const QStringList& indexWords);
