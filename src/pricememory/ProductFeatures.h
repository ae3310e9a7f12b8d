#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What tells one product from another of the same kind, read from a normalised text: each quantity
// with its unit in the unit's base ("1 L" and "1000 ML" are both 1000 of volume), the paper size,
// the "N" number, the colours, the clothing size, and the numbers that stand alone. Two texts that
// both say something of one dimension and say it differently are different goods, however alike
// their words: a 75 g paper is not a 90 g one.
struct ProductFeatures
{
    // Dimension ("massa", "volume", "cor", ...) to its values in base units, sorted, no repeats.
    QHash<QString, QStringList> measures;
    // The remaining words, stop words left out, no repeats: what the similarity compares, together
    // with one word per measure.
    QStringList words;
};

ProductFeatures productFeatures(const QString& normalizedText);

// Words that say nothing of the goods ("DE", "COM", "TIPO"): neither alike nor different for them.
bool isStopWord(const QString& word);

// Whether a dimension both texts speak of holds different values in each.
bool featuresConflict(const ProductFeatures& a, const ProductFeatures& b);
