#include "ProductText.h"

#include <QHash>
#include <QSet>

namespace {

// Each spelling of a unit as buyers write it, by the one the normalised text keeps.
const QHash<QString, QString>& unitSpellings()
{
    static const QHash<QString, QString> spellings = [] {
        const QList<QPair<QString, QStringList>> groups = {
            {QStringLiteral("UN"), {"UN", "UND", "UNID", "UNIDADE", "UNIDADES", "UNDS", "UNIDS"}},
            {QStringLiteral("CX"), {"CX", "CXS", "CAIXA", "CAIXAS"}},
            {QStringLiteral("PCT"), {"PCT", "PCTS", "PACOTE", "PACOTES"}},
            {QStringLiteral("RM"), {"RM", "RESMA", "RESMAS"}},
            {QStringLiteral("KG"), {"KG", "KGS", "QUILO", "QUILOS", "KILO", "KILOS", "QUILOGRAMA", "QUILOGRAMAS"}},
            {QStringLiteral("G"), {"G", "GR", "GRS", "GRAMA", "GRAMAS"}},
            {QStringLiteral("L"), {"L", "LT", "LTS", "LITRO", "LITROS"}},
            {QStringLiteral("ML"), {"ML", "MILILITRO", "MILILITROS"}},
            {QStringLiteral("M"), {"M", "MT", "MTS", "METRO", "METROS"}},
            {QStringLiteral("MM"), {"MM", "MILIMETRO", "MILIMETROS"}},
            {QStringLiteral("CM"), {"CM", "CENTIMETRO", "CENTIMETROS"}},
            {QStringLiteral("FR"), {"FR", "FRASCO", "FRASCOS"}},
            {QStringLiteral("GL"), {"GL", "GALAO", "GALOES"}},
            {QStringLiteral("FOLHAS"), {"FL", "FLS", "FOLHA", "FOLHAS"}},
        };
        QHash<QString, QString> map;
        for (const auto& [unit, names] : groups) {
            for (const QString& name : names)
                map.insert(name, unit);
        }
        return map;
    }();
    return spellings;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// Upper case without accents; "º", "ª" and "°" left out, so "Nº 2" and "N 2" are one, and "m²" is
// "M2" (the compatibility decomposition, which would otherwise make "º" an "o"). A letter outside
// A-Z that does not decompose (an "Æ") stays as it is.
QString foldedLetters(const QString& text)
{
    QString upper = text.toUpper();
    for (QChar& c : upper) {
        if (c == QChar(0x00BA) || c == QChar(0x00AA) || c == QChar(0x00B0))
            c = QLatin1Char(' ');
    }
    const QString decomposed = upper.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded;
}

// "C/ TAMPA" and "COM TAMPA" are one: the short forms of three words, read before "/" is a blank.
void expandSlashWords(QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i + 1) != QLatin1Char('/') || (i > 0 && text.at(i - 1).isLetterOrNumber()))
            continue;
        QString word;
        if (text.at(i) == QLatin1Char('C'))
            word = QStringLiteral("COM ");
        else if (text.at(i) == QLatin1Char('S'))
            word = QStringLiteral("SEM ");
        else if (text.at(i) == QLatin1Char('P'))
            word = QStringLiteral("PARA ");
        else
            continue;
        text.replace(i, 2, word);
        i += word.size() - 1;
    }
}

// A "." between digits groups thousands when exactly three digits follow it ("1.000"); otherwise it
// is a decimal point, written as the comma the rest of the text uses.
bool groupsThousands(const QString& text, qsizetype dot)
{
    qsizetype digits = 0;
    for (qsizetype i = dot + 1; i < text.size() && isAsciiDigit(text.at(i)); ++i)
        ++digits;
    return digits == 3;
}

// Letters and digits stay; a comma or a point between digits is a number's; anything else is a blank.
QString blankedPunctuation(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isLetterOrNumber()) {
            out.append(c);
            continue;
        }
        const bool betweenDigits =
            i > 0 && i + 1 < text.size() && isAsciiDigit(text.at(i - 1)) && isAsciiDigit(text.at(i + 1));
        if (betweenDigits && c == QLatin1Char(','))
            out.append(QLatin1Char(','));
        else if (betweenDigits && c == QLatin1Char('.'))
            out.append(groupsThousands(text, i) ? QString() : QStringLiteral(","));
        else
            out.append(QLatin1Char(' '));
    }
    return out;
}

// "1,50" is "1,5" and "2,0" is "2": the same quantity written once.
QString trimmedDecimals(QString number)
{
    const qsizetype comma = number.indexOf(QLatin1Char(','));
    if (comma < 0)
        return number;
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char(',')))
        number.chop(1);
    return number;
}

QString unifiedWord(const QString& word)
{
    return unitSpellings().value(word, word);
}

// One blank-separated word, its number split from a unit glued to it ("75G", "1,5L", "210X297MM").
void appendWords(QStringList& words, QStringView word)
{
    while (!word.isEmpty()) {
        qsizetype end = 0;
        while (end < word.size() &&
               (isAsciiDigit(word.at(end)) || (word.at(end) == QLatin1Char(',') && end > 0 && end + 1 < word.size() &&
                                               isAsciiDigit(word.at(end + 1)))))
            ++end;
        if (end == 0 || end == word.size() || !isAsciiLetter(word.at(end))) {
            // A word that does not start with a number, or a number alone: as it is.
            const QString whole = word.toString();
            words.append(end == word.size() ? trimmedDecimals(whole) : unifiedWord(whole));
            return;
        }
        words.append(trimmedDecimals(word.first(end).toString()));
        word = word.sliced(end);
        // The "X" of a size: "210X297" is 210 by 297.
        if (word.size() > 1 && word.at(0) == QLatin1Char('X') && isAsciiDigit(word.at(1))) {
            words.append(QStringLiteral("X"));
            word = word.sliced(1);
            continue;
        }
        qsizetype unitEnd = 0;
        while (unitEnd < word.size() && isAsciiLetter(word.at(unitEnd)))
            ++unitEnd;
        // "G/M2" came as "G M2"; "M2" glued to its number stays one unit.
        while (unitEnd < word.size() && isAsciiDigit(word.at(unitEnd)) && unitEnd > 0 &&
               (unitEnd + 1 == word.size() || !isAsciiDigit(word.at(unitEnd + 1))) &&
               word.first(unitEnd) == QLatin1String("M"))
            ++unitEnd;
        words.append(unifiedWord(word.first(unitEnd).toString()));
        word = word.sliced(unitEnd);
    }
}

} // namespace

QString normalizedProductText(const QString& text)
{
    QString folded = foldedLetters(text);
    expandSlashWords(folded);
    const QString blanked = blankedPunctuation(folded);
    QStringList words;
    for (const QStringView word : QStringView(blanked).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        appendWords(words, word);
    return words.join(QLatin1Char(' '));
}

QString canonicalUnit(const QString& unit)
{
    return normalizedProductText(unit);
}

bool isUnitWord(const QString& word)
{
    static const QSet<QString> units = [] {
        QSet<QString> set;
        for (const QString& unit : unitSpellings())
            set.insert(unit);
        return set;
    }();
    return units.contains(word);
}

bool unitsCompatible(const QString& canonicalA, const QString& canonicalB)
{
    return canonicalA.isEmpty() || canonicalB.isEmpty() || canonicalA == canonicalB;
}

QString productMatchText(const QString& name, const QString& description)
{
    return normalizedProductText(description.isEmpty() ? name : name + QLatin1Char(' ') + description);
}
