/*
 * Scores two products by pairing each word of the shorter list with the first free match in the
 * longer one, then averaging two shares of the paired words.
 */
#include "TextSimilarity.h"

namespace {

bool isMeasureWord(const QString& word)
{
    return word.contains(QLatin1Char('='));
}

bool wordsMatch(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (isMeasureWord(a) || isMeasureWord(b))
        return false;
    const QString& shorter = a.size() < b.size() ? a : b;
    const QString& longer = a.size() < b.size() ? b : a;
    // A leading digit rules out abbreviation, so "100" does not match "1000" though it starts it.
    return shorter.size() >= 3 && !shorter.front().isDigit() && longer.startsWith(shorter);
}

// The words of `few` that find a match among `many`, each word of `many` used once.
int matchedWords(const QStringList& few, const QStringList& many)
{
    QList<bool> used(many.size(), false);
    int matched = 0;
    for (const QString& word : few) {
        for (qsizetype i = 0; i < many.size(); ++i) {
            if (!used.at(i) && wordsMatch(word, many.at(i))) {
                used[i] = true;
                ++matched;
                break;
            }
        }
    }
    return matched;
}

} // namespace

double textSimilarity(const ProductFeatures& a, const ProductFeatures& b)
{
    const QStringList& few = a.words.size() <= b.words.size() ? a.words : b.words;
    const QStringList& many = a.words.size() <= b.words.size() ? b.words : a.words;
    // The shorter list is empty when either is, and the division below needs a word in it.
    if (few.isEmpty())
        return 0;
    const double matched = matchedWords(few, many);
    const double contained = matched / double(few.size());
    const double shared = 2 * matched / double(few.size() + many.size());
    // Three words against six, all three matched: contained is 1, shared is 6/9, and the score is
    // about 0.83.
    return (contained + shared) / 2;
}
