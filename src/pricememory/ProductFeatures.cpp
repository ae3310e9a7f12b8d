/*
 * Reads a normalised product text into measures and words, and tells whether two texts so read
 * contradict each other. productFeatures walks the tokens once, left to right: a number takes its
 * unit from what follows, a size word takes the next token, formats and colours are recognised,
 * and what is left becomes words unless it is a stop word. At the end each measure's values are
 * sorted, which featuresConflict needs because it compares whole lists, and repeated among the
 * words as "massa=75".
 */
#include "ProductFeatures.h"

#include <QSet>

#include <algorithm>

namespace {

struct UnitMeasure
{
    const char* dimension;
    double factor; // to the dimension's base unit
};

// The units a number may carry, as normalizedProductText spells them. Grams by themselves and
// grams per square metre are one dimension: paper is sold as "75G" as often as "75 G/M2".
const QHash<QString, UnitMeasure>& measureUnits()
{
    // Units of one dimension must share a base, or equal quantities would conflict: volume is in
    // millilitres, so "1 M3" and "1000 L" both give 1000000. A word with no entry here leaves its
    // number without a unit: "10 CX" gives 10 under "numeros" and the word "CX".
    static const QHash<QString, UnitMeasure> units = {
        {QStringLiteral("MG"), {"massa", 0.001}},
        {QStringLiteral("G"), {"massa", 1}},
        {QStringLiteral("KG"), {"massa", 1000}},
        {QStringLiteral("ML"), {"volume", 1}},
        {QStringLiteral("L"), {"volume", 1000}},
        {QStringLiteral("MM"), {"comprimento", 1}},
        {QStringLiteral("CM"), {"comprimento", 10}},
        {QStringLiteral("M"), {"comprimento", 1000}},
        {QStringLiteral("M2"), {"area", 1}},
        {QStringLiteral("M3"), {"volume", 1000000}},
        {QStringLiteral("FOLHAS"), {"folhas", 1}},
        {QStringLiteral("UN"), {"unidades", 1}},
        {QStringLiteral("PECAS"), {"unidades", 1}},
        {QStringLiteral("W"), {"potencia", 1}},
        {QStringLiteral("KW"), {"potencia", 1000}},
        {QStringLiteral("V"), {"tensao", 1}},
        {QStringLiteral("MAH"), {"carga", 1}},
        {QStringLiteral("AH"), {"carga", 1000}},
        {QStringLiteral("MB"), {"memoria", 1}},
        {QStringLiteral("GB"), {"memoria", 1024}},
        {QStringLiteral("TB"), {"memoria", 1048576}},
        {QStringLiteral("BTUS"), {"btu", 1}},
        {QStringLiteral("BTU"), {"btu", 1}},
        {QStringLiteral("POL"), {"polegadas", 1}},
        {QStringLiteral("POLEGADAS"), {"polegadas", 1}},
        {QStringLiteral("HZ"), {"frequencia", 1}},
        {QStringLiteral("MESES"), {"meses", 1}},
        {QStringLiteral("DIAS"), {"dias", 1}},
    };
    return units;
}

// Colours by the stem their masculine and feminine forms share.
const QHash<QString, QString>& colourStems()
{
    static const QHash<QString, QString> stems = [] {
        QHash<QString, QString> map;
        for (const char* word : {"AZUL", "VERDE", "ROSA", "LARANJA", "CINZA", "MARROM", "BEGE", "LILAS", "VIOLETA",
                                 "PRATA", "TRANSPARENTE", "INCOLOR"})
            map.insert(QString::fromLatin1(word), QString::fromLatin1(word));
        // Each stem goes in with four endings, so "PRETA" and "PRETOS" both give "PRET" and do not
        // conflict.
        for (const char* stem : {"PRET", "BRANC", "VERMELH", "AMAREL", "ROX", "DOURAD", "COLORID", "FUME"}) {
            const QString s = QString::fromLatin1(stem);
            map.insert(s + QLatin1Char('O'), s);
            map.insert(s + QLatin1Char('A'), s);
            map.insert(s + QStringLiteral("OS"), s);
            map.insert(s + QStringLiteral("AS"), s);
        }
        map.insert(QStringLiteral("FUME"), QStringLiteral("FUM"));
        return map;
    }();
    return stems;
}

// Words that say nothing of the goods; they neither make two texts alike nor different.
const QSet<QString>& stopWords()
{
    static const QSet<QString> words = {
        QStringLiteral("A"),      QStringLiteral("O"),      QStringLiteral("AS"),
        QStringLiteral("OS"),     QStringLiteral("DE"),     QStringLiteral("DA"),
        QStringLiteral("DO"),     QStringLiteral("DAS"),    QStringLiteral("DOS"),
        QStringLiteral("E"),      QStringLiteral("EM"),     QStringLiteral("NA"),
        QStringLiteral("NO"),     QStringLiteral("COM"),    QStringLiteral("SEM"),
        QStringLiteral("PARA"),   QStringLiteral("POR"),    QStringLiteral("UM"),
        QStringLiteral("UMA"),    QStringLiteral("TIPO"),   QStringLiteral("X"),
        QStringLiteral("REF"),    QStringLiteral("MODELO"), QStringLiteral("APROXIMADAMENTE"),
        QStringLiteral("MINIMO"), QStringLiteral("MINIMA"), QStringLiteral("CONTENDO"),
        QStringLiteral("CADA"),
    };
    return words;
}

const QSet<QString>& sizeWords()
{
    static const QSet<QString> words = {QStringLiteral("TAMANHO"), QStringLiteral("TAM")};
    return words;
}

// Commas may stand only inside: "1,5" passes, "1," does not. The empty test comes first because
// front() and back() need a character.
bool isNumber(const QString& word)
{
    if (word.isEmpty() || !word.front().isDigit() || !word.back().isDigit())
        return false;
    return std::all_of(word.cbegin(), word.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',');
    });
}

double numberValue(const QString& word)
{
    QString dotted = word;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    return dotted.toDouble();
}

// "A4", "A3", "B5": a paper format.
bool isPaperFormat(const QString& word)
{
    return word.size() >= 2 && word.size() <= 3 &&
           (word.front() == QLatin1Char('A') || word.front() == QLatin1Char('B')) && isNumber(word.mid(1));
}

// Twelve significant digits drop the rounding noise of a multiplication, so values can be compared
// as text: "1,5 L" (1.5 * 1000) and "1500 ML" both give "1500".
QString valueText(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

ProductFeatures productFeatures(const QString& normalizedText)
{
    const QStringList tokens = normalizedText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ProductFeatures features;
    QSet<QString> seenWords;
    auto addMeasure = [&](const QString& dimension, const QString& value) {
        QStringList& values = features.measures[dimension];
        if (!values.contains(value))
            values.append(value);
    };
    auto addWord = [&](const QString& word) {
        if (!seenWords.contains(word)) {
            seenWords.insert(word);
            features.words.append(word);
        }
    };

    const qsizetype n = tokens.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString& token = tokens.at(i);
        if (isNumber(token)) {
            // Numbers joined by "X" share the unit after the last: "210 X 297 MM".
            QList<double> numbers = {numberValue(token)};
            // j ends on the first token after the last joined number, or on n when the text ends
            // there. An "X" is taken only when a number follows it.
            qsizetype j = i + 1;
            while (j + 1 < n && tokens.at(j) == QLatin1String("X") && isNumber(tokens.at(j + 1))) {
                numbers.append(numberValue(tokens.at(j + 1)));
                j += 2;
            }
            const auto unit = j < n ? measureUnits().constFind(tokens.at(j)) : measureUnits().cend();
            const bool numbered = i > 0 && tokens.at(i - 1) == QLatin1String("N");
            if (unit != measureUnits().cend()) {
                for (double number : numbers)
                    addMeasure(QString::fromLatin1(unit->dimension), valueText(number * unit->factor));
                // "G/M2" is the grammage's one unit.
                if (tokens.at(j) == QLatin1String("G") && j + 1 < n && tokens.at(j + 1) == QLatin1String("M2"))
                    ++j;
                // The unit is used up too: for "210 X 297 MM" at i = 0, j is 3 and the loop goes
                // on at 4.
                i = j;
            } else {
                // Without a unit, a number right after "N" is kept apart from the others: "N 2"
                // goes to "numero", a bare "2" to "numeros".
                for (double number : numbers)
                    addMeasure(numbered ? QStringLiteral("numero") : QStringLiteral("numeros"), valueText(number));
                // The token at j was not used, so the loop's ++i must land on it.
                i = j - 1;
            }
            continue;
        }
        // The next token is taken here, before the number test can see it, so the 42 of "TAM 42"
        // is a size and not a lone number. A size word that ends the text stays a plain word.
        if (sizeWords().contains(token) && i + 1 < n) {
            addMeasure(QStringLiteral("tamanho"), tokens.at(i + 1));
            ++i;
            continue;
        }
        if (isPaperFormat(token)) {
            addMeasure(QStringLiteral("formato"), token);
            continue;
        }
        if (token == QLatin1String("OFICIO") || token == QLatin1String("CARTA")) {
            addMeasure(QStringLiteral("formato"), token);
            continue;
        }
        const auto colour = colourStems().constFind(token);
        if (colour != colourStems().cend()) {
            addMeasure(QStringLiteral("cor"), *colour);
            continue;
        }
        if (token == QLatin1String("N") || stopWords().contains(token))
            continue;
        addWord(token);
    }
    // Only now are all values known. The sort is by text ("1000" before "75"), which is enough:
    // two texts need the same order, not the numeric one.
    for (auto it = features.measures.begin(); it != features.measures.end(); ++it) {
        it->sort();
        for (const QString& value : std::as_const(*it))
            addWord(it.key() + QLatin1Char('=') + value);
    }
    return features;
}

bool isStopWord(const QString& word)
{
    return stopWords().contains(word);
}

// "210 X 297 MM" agrees with "297 X 210 MM", while "75 G" conflicts with a text giving both 75 and
// 500 grams. A dimension only one side has is passed over, so a and b may be exchanged.
bool featuresConflict(const ProductFeatures& a, const ProductFeatures& b)
{
    for (auto it = a.measures.cbegin(); it != a.measures.cend(); ++it) {
        const auto other = b.measures.constFind(it.key());
        if (other != b.measures.cend() && *other != *it)
            return true;
    }
    return false;
}
