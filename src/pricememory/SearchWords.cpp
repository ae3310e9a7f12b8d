#include "SearchWords.h"

#include "pricememory/ProductText.h"

#include <algorithm>

namespace {

// The words of a product beside its kind asked for when nothing else was found.
constexpr int kAnyWords = 8;

bool isWholeNumber(const QString& word)
{
    return std::all_of(word.cbegin(), word.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A word that may stand for a unit after a number: short, and no number itself ("20 A", "6 MM",
// "10 ROLOS"; not "2 ENTREGA").
bool mayBeUnit(const QString& word)
{
    return word.size() <= 6 && !isWholeNumber(word) && !isStopWord(word) && word.front().isLetter();
}

// A word as the index is asked for it: a short one also as the start of a longer one (the buyer
// who wrote "ESF" and the one who wrote "ESFEROGRAFICA").
QString indexTerm(const QString& word)
{
    const bool abbreviation =
        word.size() >= 3 && word.size() <= 5 &&
        std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); });
    return QLatin1Char('"') + word + QLatin1Char('"') + (abbreviation ? QStringLiteral("*") : QString());
}

} // namespace

OpenProduct openProduct(const BidProduct& product)
{
    OpenProduct open;
    open.normalized = productMatchText(product.name.trimmed(), product.description.trimmed());
    open.features = productFeatures(open.normalized);
    open.unit = canonicalUnit(product.unit);
    const QStringList tokens = open.normalized.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QSet<QString> seen;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& word = tokens.at(i);
        const bool number = isWholeNumber(word);
        if (number && i + 1 < tokens.size() && mayBeUnit(tokens.at(i + 1)))
            open.quantities.insert(word);
        if ((word.size() < 2 && !number) || word.contains(QLatin1Char(',')) || isStopWord(word) || isUnitWord(word) ||
            seen.contains(word))
            continue;
        seen.insert(word);
        open.indexWords.append(word);
    }
    return open;
}

// The words that tell a product from the others: the first, the kind of goods itself, then its
// quantities (the same words with "20 A" or "6 MM" are other goods), then the words the open bid uses
// least. A buyer's closing sentence under every product tells nothing; a size, a model or a colour
// does. Four in all: more make the question slower than the texts it saves reading.
QStringList tellingWords(const OpenProduct& product, const QHash<QString, int>& bidCounts)
{
    QStringList words = product.indexWords;
    if (words.size() <= 1)
        return words;
    const QString kind = words.takeFirst();
    std::stable_sort(words.begin(), words.end(), [&](const QString& a, const QString& b) {
        const bool quantityA = product.quantities.contains(a);
        const bool quantityB = product.quantities.contains(b);
        if (quantityA != quantityB)
            return quantityA;
        const int countA = bidCounts.value(a);
        const int countB = bidCounts.value(b);
        if (countA != countB)
            return countA < countB;
        return a.size() > b.size();
    });
    words.prepend(kind);
    return words.mid(0, 4);
}

// Texts of the same kind that share any other word, a short word also as the start of a longer
// one: a short price list line, or a buyer who left words out or shortened them. Several times the
// cost of the other questions, so asked only when they find nothing.
QString kindAndAnyWordQuery(const QStringList& indexWords)
{
    if (indexWords.size() < 2)
        return QString();
    QStringList others;
    for (qsizetype i = 1; i < indexWords.size() && others.size() < kAnyWords; ++i)
        others.append(indexTerm(indexWords.at(i)));
    return indexTerm(indexWords.front()) + QStringLiteral(" AND (") + others.join(QStringLiteral(" OR ")) +
           QLatin1Char(')');
}
