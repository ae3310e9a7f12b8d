/*
 * Builds a repeatable set of made-up catalogue goods and turns each one into a BidProduct in the
 * wording of a numbered buyer. universe() multiplies out the attribute table of kinds() with
 * packs() and draws a price for each good; styleOf() derives a buyer's writing habits from its
 * number; describe() brings a good and a style together, passing its texts through worded(). A
 * Good holds indexes rather than words, so it only has meaning beside the tables it was built
 * from. The shared state is those constant tables, each built on first use. describe() expects a
 * Good from universe() and a Style from styleOf(), since it reads list ends without checking that
 * the lists are filled.
 */
#pragma once

#include "pricememory/PriceMemoryTypes.h"

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>

// Goods as public buyers describe them, for the price memory's benchmark: kinds of goods, each a
// product of its attribute choices, worded by each buyer in its own way (abbreviations, accents,
// order of the attributes, punctuation, letter case), as the same goods come from different
// catalogues. Fixed seeds: every run builds the same memory.
namespace PriceMemoryGoods {

// The number of goods of a kind is the product of its group sizes times the number of packs.
// CANETA ESFEROGRÁFICA has groups of 4, 3, 3 and 3 choices, so 108 combinations, and with 4 packs
// 432 goods.
struct Kind
{
    // Opens both the name and the description, whatever order the buyer gives the attributes.
    QString noun;
    // Each good takes exactly one choice from each group. A group must not be empty, or universe()
    // would never finish counting through it. Style::order covers indexes 0 to 3, so a fifth group
    // would multiply the goods without its words ever being written.
    QList<QStringList> groups;
};

inline const QList<Kind>& kinds()
{
    // The order of kinds, groups and choices matters: Good stores positions in these lists, and
    // universe() draws prices while walking them. An entry inserted in the middle renumbers what
    // follows it and changes the prices of the later goods.
    static const QList<Kind> all = {
        {"CANETA ESFEROGRÁFICA",
         {{"AZUL", "PRETA", "VERMELHA", "VERDE"},
          {"PONTA FINA 0,7 MM", "PONTA MÉDIA 1,0 MM", "PONTA GROSSA 1,6 MM"},
          {"CORPO TRANSPARENTE", "CORPO SEXTAVADO", "CORPO EMBORRACHADO"},
          {"CAIXA COM 50 UNIDADES", "CAIXA COM 12 UNIDADES", "UNIDADE"}}},
        {"PAPEL SULFITE",
         {{"A4 210 X 297 MM", "OFÍCIO 216 X 330 MM", "A3 297 X 420 MM"},
          {"75 G/M2", "90 G/M2", "120 G/M2"},
          {"BRANCO", "RECICLADO", "AZUL", "AMARELO", "VERDE", "ROSA"},
          {"RESMA COM 500 FOLHAS", "PACOTE COM 100 FOLHAS"}}},
        {"LÁPIS PRETO",
         {{"Nº 2", "Nº 3", "Nº 1", "HB", "2B", "6B"},
          {"SEXTAVADO", "REDONDO", "TRIANGULAR"},
          {"MADEIRA REFLORESTADA", "RESINA TERMOPLÁSTICA"},
          {"CAIXA COM 144 UNIDADES", "CAIXA COM 12 UNIDADES", "UNIDADE"}}},
        {"DETERGENTE LÍQUIDO",
         {{"NEUTRO", "LIMÃO", "COCO", "MAÇÃ"},
          {"500 ML", "1 LITRO", "5 LITROS"},
          {"FRASCO", "GALÃO", "CAIXA COM 24 FRASCOS"},
          {"BIODEGRADÁVEL", "CONCENTRADO"}}},
        {"ÁGUA SANITÁRIA",
         {{"1 LITRO", "2 LITROS", "5 LITROS"},
          {"TEOR DE CLORO ATIVO 2,0% A 2,5%", "TEOR DE CLORO ATIVO 2,5% A 3,0%"},
          {"FRASCO", "GALÃO", "CAIXA COM 12 FRASCOS"},
          {"REGISTRO NA ANVISA", "NOTIFICADA NA ANVISA"}}},
        {"CAFÉ TORRADO E MOÍDO",
         {{"250 G", "500 G", "1 KG"},
          {"TRADICIONAL", "EXTRA FORTE", "GOURMET"},
          {"PACOTE A VÁCUO", "EMBALAGEM ALMOFADA", "LATA"},
          {"SELO ABIC DE PUREZA", "SELO ABIC DE QUALIDADE"}}},
        {"AÇÚCAR",
         {{"CRISTAL", "REFINADO", "DEMERARA", "MASCAVO"},
          {"1 KG", "2 KG", "5 KG"},
          {"PACOTE", "FARDO COM 10 PACOTES"},
          {"SACARIDE", "ORIGEM VEGETAL"}}},
        {"ARROZ",
         {{"TIPO 1", "TIPO 2", "PARBOILIZADO", "INTEGRAL"},
          {"1 KG", "5 KG"},
          {"LONGO FINO", "AGULHINHA"},
          {"PACOTE", "FARDO COM 30 KG"}}},
        {"FEIJÃO",
         {{"CARIOCA", "PRETO", "FRADINHO", "RAJADO"},
          {"1 KG", "2 KG"},
          {"TIPO 1", "TIPO 2"},
          {"PACOTE PLÁSTICO", "FARDO"}}},
        {"PAPEL HIGIÊNICO",
         {{"FOLHA SIMPLES", "FOLHA DUPLA"},
          {"30 M", "60 M", "300 M"},
          {"BRANCO", "NEUTRO", "PICOTADO"},
          {"PACOTE COM 4 ROLOS", "FARDO COM 64 ROLOS", "PACOTE COM 12 ROLOS"}}},
        {"SACO PARA LIXO",
         {{"15 LITROS", "30 LITROS", "50 LITROS", "100 LITROS", "200 LITROS"},
          {"PRETO", "AZUL", "VERDE"},
          {"MICRA 6", "MICRA 8", "REFORÇADO"},
          {"PACOTE COM 100 UNIDADES", "ROLO COM 50 UNIDADES"}}},
        {"LUVA DE PROCEDIMENTO",
         {{"LÁTEX", "NITRÍLICA", "VINIL"},
          {"TAMANHO P", "TAMANHO M", "TAMANHO G"},
          {"COM PÓ", "SEM PÓ"},
          {"CAIXA COM 100 UNIDADES", "CAIXA COM 50 PARES"}}},
        {"CAMISETA MALHA",
         {{"TAMANHO P", "TAMANHO M", "TAMANHO G", "TAMANHO GG"},
          {"BRANCA", "AZUL", "PRETA", "VERDE"},
          {"100% ALGODÃO", "POLIÉSTER"},
          {"GOLA REDONDA", "GOLA V"}}},
        {"PILHA ALCALINA",
         {{"AA", "AAA", "C", "D"},
          {"CARTELA COM 2 UNIDADES", "CARTELA COM 4 UNIDADES", "UNIDADE"},
          {"1,5 V", "1,2 V RECARREGÁVEL"},
          {"NÃO CONTÉM MERCÚRIO", "LONGA DURAÇÃO"}}},
        {"CLIPS",
         {{"Nº 2/0", "Nº 4/0", "Nº 6/0", "Nº 8/0"},
          {"GALVANIZADO", "NIQUELADO", "COLORIDO"},
          {"CAIXA COM 100 UNIDADES", "CAIXA COM 500 G", "CAIXA COM 50 UNIDADES"},
          {"AÇO", "ARAME DE AÇO"}}},
        {"GRAMPO PARA GRAMPEADOR",
         {{"26/6", "23/8", "23/10", "23/13"},
          {"GALVANIZADO", "COBREADO"},
          {"CAIXA COM 5000 UNIDADES", "CAIXA COM 1000 UNIDADES"},
          {"AÇO", "ARAME DE AÇO"}}},
        {"ENVELOPE",
         {{"PARDO", "BRANCO", "KRAFT NATURAL"},
          {"240 X 340 MM", "229 X 324 MM", "176 X 250 MM", "114 X 162 MM"},
          {"80 G/M2", "90 G/M2"},
          {"CAIXA COM 250 UNIDADES", "CAIXA COM 100 UNIDADES", "UNIDADE"}}},
        {"PASTA SUSPENSA",
         {{"KRAFT", "PLÁSTICA", "MARMORIZADA"},
          {"COM GRAMPO PLÁSTICO", "COM HASTE METÁLICA"},
          {"CAIXA COM 50 UNIDADES", "UNIDADE"},
          {"AZUL", "VERDE", "CINZA", "AMARELA"}}},
        {"MARCADOR PARA QUADRO BRANCO",
         {{"AZUL", "PRETO", "VERMELHO", "VERDE"},
          {"RECARREGÁVEL", "DESCARTÁVEL"},
          {"PONTA REDONDA 4 MM", "PONTA CHANFRADA 6 MM"},
          {"CAIXA COM 12 UNIDADES", "UNIDADE"}}},
        {"CADERNO UNIVERSITÁRIO",
         {{"96 FOLHAS", "200 FOLHAS", "48 FOLHAS"},
          {"CAPA DURA", "CAPA FLEXÍVEL"},
          {"1 MATÉRIA", "10 MATÉRIAS"},
          {"ESPIRAL", "BROCHURA"}}},
        {"COPO DESCARTÁVEL",
         {{"180 ML", "200 ML", "50 ML", "300 ML"},
          {"POLIPROPILENO", "POLIESTIRENO", "PAPEL BIODEGRADÁVEL"},
          {"BRANCO", "TRANSPARENTE"},
          {"PACOTE COM 100 UNIDADES", "CAIXA COM 2500 UNIDADES"}}},
        {"SABONETE LÍQUIDO",
         {{"ERVA DOCE", "NEUTRO", "LAVANDA", "ALOE VERA"},
          {"500 ML", "5 LITROS", "1 LITRO"},
          {"PH NEUTRO", "ANTISSÉPTICO"},
          {"FRASCO COM VÁLVULA", "REFIL", "GALÃO"}}},
        {"ÁLCOOL ETÍLICO",
         {{"70%", "92,8%", "46%"},
          {"LÍQUIDO", "EM GEL"},
          {"500 ML", "1 LITRO", "5 LITROS"},
          {"FRASCO", "GALÃO", "CAIXA COM 12 FRASCOS"}}},
        {"FITA ADESIVA",
         {{"TRANSPARENTE", "CREPE", "DUPLA FACE", "MARROM PARA EMPACOTAMENTO"},
          {"12 MM", "18 MM", "25 MM", "45 MM", "48 MM"},
          {"X 10 M", "X 30 M", "X 50 M", "X 100 M"},
          {"ROLO", "PACOTE COM 10 ROLOS"}}},
        {"CABO DE REDE",
         {{"CAT5E", "CAT6"},
          {"CAIXA COM 305 M", "1,5 M", "3 M"},
          {"AZUL", "CINZA", "BRANCO"},
          {"UTP 4 PARES", "FTP BLINDADO"}}},
        {"LÂMPADA LED",
         {{"BULBO", "TUBULAR T8"},
          {"9 W", "12 W", "18 W", "40 W"},
          {"BASE E27", "BASE G13"},
          {"6500K LUZ FRIA", "3000K LUZ AMARELA"}}},
        {"DISJUNTOR",
         {{"MONOPOLAR", "BIPOLAR", "TRIPOLAR"},
          {"10 A", "16 A", "20 A", "32 A", "40 A"},
          {"CURVA B", "CURVA C"},
          {"PADRÃO DIN", "PADRÃO NEMA"}}},
        {"LEITE",
         {{"INTEGRAL", "DESNATADO", "SEMIDESNATADO"},
          {"UHT 1 LITRO", "EM PÓ 400 G", "EM PÓ 800 G"},
          {"CAIXA COM 12 UNIDADES", "UNIDADE"},
          {"SIF", "REGISTRO NO MAPA"}}},
        {"ÓLEO DE SOJA",
         {{"900 ML", "1,5 LITROS"},
          {"FRASCO PET", "LATA", "CAIXA COM 20 UNIDADES"},
          {"REFINADO", "TIPO 1"},
          {"SEM COLESTEROL", "RICO EM ÔMEGA 3"}}},
        {"MACARRÃO",
         {{"ESPAGUETE", "PARAFUSO", "PENNE", "AVE MARIA"},
          {"500 G", "1 KG"},
          {"COM OVOS", "SÊMOLA", "INTEGRAL"},
          {"PACOTE", "FARDO COM 20 PACOTES"}}},
        {"BISCOITO",
         {{"CREAM CRACKER", "MAISENA", "ÁGUA E SAL", "RECHEADO DE CHOCOLATE", "ROSQUINHA DE COCO"},
          {"200 G", "400 G", "800 G"},
          {"PACOTE", "CAIXA COM 20 PACOTES"},
          {"SEM LACTOSE", "TRADICIONAL"}}},
        {"VASSOURA",
         {{"PELO SINTÉTICO", "PIAÇAVA", "NYLON"},
          {"30 CM", "40 CM", "60 CM"},
          {"CABO DE MADEIRA 1,20 M", "CABO METÁLICO 1,20 M"},
          {"COM ROSCA", "SEM ROSCA"}}},
        {"PANO DE CHÃO",
         {{"ALGODÃO", "MICROFIBRA", "SACO ALVEJADO"},
          {"50 X 70 CM", "60 X 80 CM", "40 X 60 CM"},
          {"BRANCO", "CINZA"},
          {"PACOTE COM 10 UNIDADES", "UNIDADE"}}},
        {"BORRACHA ESCOLAR",
         {{"BRANCA", "VERDE", "AZUL"},
          {"VINIL", "LÁTEX", "PVC"},
          {"PEQUENA", "MÉDIA", "GRANDE"},
          {"CAIXA COM 24 UNIDADES", "CAIXA COM 40 UNIDADES", "UNIDADE"}}},
        {"CARTUCHO DE TINTA",
         {{"HP 664", "HP 122", "HP 662", "CANON PG-145", "EPSON T664", "HP 667"},
          {"PRETO", "COLORIDO", "CIANO", "MAGENTA"},
          {"ORIGINAL", "COMPATÍVEL"},
          {"RENDIMENTO 120 PÁGINAS", "RENDIMENTO 480 PÁGINAS"}}},
        {"TONER",
         {{"HP CF283A", "HP CE285A", "BROTHER TN-1060", "SAMSUNG D111S", "HP CF258A", "BROTHER TN-2370",
           "LEXMARK 50F4H00"},
          {"ORIGINAL", "COMPATÍVEL", "REMANUFATURADO"},
          {"RENDIMENTO 1.500 PÁGINAS", "RENDIMENTO 3.000 PÁGINAS"},
          {"PRETO", "CIANO"}}},
        {"PAPEL TOALHA",
         {{"INTERFOLHADO", "BOBINA", "ROLO"},
          {"2 DOBRAS", "3 DOBRAS"},
          {"PACOTE COM 1000 FOLHAS", "FARDO COM 1250 FOLHAS", "PACOTE COM 6 ROLOS"},
          {"BRANCO", "NATURAL", "RECICLADO"}}},
        {"GRAMPEADOR",
         {{"DE MESA", "DE BOLSO", "INDUSTRIAL", "ALICATE"},
          {"PARA 20 FOLHAS", "PARA 25 FOLHAS", "PARA 100 FOLHAS"},
          {"GRAMPO 26/6", "GRAMPO 23/8"},
          {"METAL", "PLÁSTICO INJETADO"}}},
        {"TESOURA",
         {{"13 CM", "17 CM", "21 CM"},
          {"ESCOLAR", "MULTIUSO", "DE COSTURA"},
          {"PONTA REDONDA", "PONTA FINA"},
          {"CABO PLÁSTICO", "CABO EMBORRACHADO"}}},
    };
    return all;
}

// One good of the universe: a kind and a choice in each of its groups.
struct Good
{
    // Index into kinds().
    int kind = 0;
    // One index for each group of the kind, in table order, then one more into packs(). The list
    // is therefore one longer than Kind::groups, and back() is the pack.
    QList<int> choices;
    // Set by universe() and not read by describe(): the price belongs to the good, not to a
    // buyer's wording of it.
    TenThousandths basePrice = 0;
};

// Every kind is also sold in packs of a few: the same words with another count.
inline const QStringList& packs()
{
    // The position here is what Good::choices keeps as its last index, and each entry added
    // multiplies the whole universe, not just one kind.
    static const QStringList all = {"", "EMBALAGEM COM 2", "EMBALAGEM COM 6", "KIT COM 10"};
    return all;
}

// Counts through the combinations of each kind like an odometer, with the pack as the fastest
// digit. Goods come out grouped by kind, in the same order each time, so a position in the result
// identifies the same good from run to run.
inline QList<Good> universe()
{
    QList<Good> goods;
    // A single generator serves all kinds and gives one draw per good, so a price depends on how
    // many goods come before it.
    QRandomGenerator random(7);
    for (int k = 0; k < kinds().size(); ++k) {
        // A copy, because the pack is added as one more group for the counting while the shared
        // table stays as it is.
        QList<QStringList> groups = kinds().at(k).groups;
        groups.append(packs());
        // Starts at the first choice of each group, which is itself a valid good, so the loop
        // below stores before it advances.
        QList<int> choice(groups.size(), 0);
        for (;;) {
            // The lower bound is included and the upper one is not: prices run from 5000 to
            // 4999999 in units of TenThousandths.
            goods.append({k, choice, TenThousandths(random.bounded(5000, 5000000))});
            int g = int(groups.size()) - 1;
            // Adds one to the last digit and carries to the left while a digit reaches its group's
            // size. For the first kind, {0,0,0,0,3} becomes {0,0,0,1,0}: the pack would reach 4,
            // returns to 0, and the group before it moves on.
            while (g >= 0 && ++choice[g] == groups.at(g).size())
                choice[g--] = 0;
            // The carry ran past the first group, so all digits are back at 0 and the kind is
            // exhausted.
            if (g < 0)
                break;
        }
    }
    return goods;
}

// The words one buyer shortens, and how.
inline const QHash<QString, QString>& abbreviations()
{
    // Keys are whole words in capitals with their accents, exactly as the tables spell them.
    // Singular and plural need entries of their own, and a word with punctuation attached, such as
    // "UNIDADES,", is not a key and stays as it is.
    static const QHash<QString, QString> map = {
        {"CANETA", "CAN."},
        {"ESFEROGRÁFICA", "ESFEROG."},
        {"UNIDADES", "UND"},
        {"UNIDADE", "UN"},
        {"CAIXA", "CX"},
        {"PACOTE", "PCT"},
        {"LITROS", "L"},
        {"LITRO", "L"},
        {"COM", "C/"},
        {"PARA", "P/"},
        {"GALVANIZADO", "GALV."},
        {"FOLHAS", "FLS"},
        {"TRANSPARENTE", "TRANSP."},
        {"FRASCO", "FR"},
        {"GALÃO", "GL"},
        {"RESMA", "RM"},
        {"DETERGENTE", "DETERG."},
        {"LÍQUIDO", "LIQ."},
        {"ORIGINAL", "ORIG."},
        {"RENDIMENTO", "REND."},
    };
    return map;
}

// How one buyer writes: which words it shortens, whether it keeps accents, the order of the attributes.
struct Style
{
    bool abbreviates = false;
    bool keepsAccents = true;
    bool titleCase = false;
    QString separator;
    // Indexes into Kind::groups in the order this buyer writes them. The first one matters most,
    // as its attribute is the only one that goes into the product name.
    QList<int> order;
    // Closing phrases; styleOf() puts one in, and describe() uses the first, so the list must not
    // be empty.
    QStringList footers;
};

// The style is a pure function of the buyer number, so one buyer words all its goods alike and
// needs no stored state.
inline Style styleOf(int buyer)
{
    // Each habit takes the next draws from this generator. A draw added or moved changes the
    // habits drawn after it for the same buyer.
    QRandomGenerator random(1000 + buyer);
    Style style;
    // On average one buyer in three abbreviates, one in two keeps accents and one in eight writes
    // in title case.
    style.abbreviates = random.bounded(3) == 0;
    style.keepsAccents = random.bounded(2) == 0;
    style.titleCase = random.bounded(8) == 0;
    const QStringList separators = {", ", " - ", " ", "; "};
    style.separator = separators.at(random.bounded(int(separators.size())));
    style.order = {0, 1, 2, 3};
    // The standard leaves open how std::shuffle uses the generator, so the order, and the footer
    // drawn after it, can differ between standard libraries though not between runs of one build.
    std::shuffle(style.order.begin(), style.order.end(), random);
    const QStringList footers = {"CONFORME NORMAS DA ABNT", "PRAZO DE VALIDADE MÍNIMO DE 12 MESES",
                                 "EMBALAGEM ORIGINAL DO FABRICANTE", "PRODUTO DE PRIMEIRA LINHA",
                                 "ENTREGA PARCELADA CONFORME SOLICITAÇÃO"};
    style.footers.append(footers.at(random.bounded(int(footers.size()))));
    return style;
}

inline QString withoutAccents(const QString& text)
{
    // Canonical decomposition splits an accented letter into its base letter and combining marks,
    // which the loop then drops: "MAÇÃ" becomes "MACA". The sign in "Nº" has no canonical
    // decomposition and is kept.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain;
}

// The three steps must keep this order. The abbreviation keys are accented capitals, so "GALÃO"
// would no longer be found once it had become "GALAO" or "galão".
inline QString worded(const QString& text, const Style& style)
{
    QString out = text;
    if (style.abbreviates) {
        QStringList words = out.split(QLatin1Char(' '));
        // The second argument is the fallback: a word without an entry is returned unchanged.
        for (QString& word : words)
            word = abbreviations().value(word, word);
        out = words.join(QLatin1Char(' '));
    }
    if (!style.keepsAccents)
        out = withoutAccents(out);
    if (style.titleCase) {
        out = out.toLower();
        for (qsizetype i = 0; i < out.size(); ++i) {
            // Only a space starts a new word, so "CANON PG-145" becomes "Canon Pg-145". Testing i
            // == 0 first keeps at(i - 1) from reading before the text.
            if (i == 0 || out.at(i - 1) == QLatin1Char(' '))
                out[i] = out.at(i).toUpper();
        }
    }
    return out;
}

// A good as one buyer lists it: a name of at most 30 characters and description lines of 60.
inline BidProduct describe(const Good& good, qint32 code, const Style& style)
{
    const Kind& kind = kinds().at(good.kind);
    QStringList attributes;
    // Walks the buyer's order, not the table's. With order {3, 0, 2, 1} the first pen lists "CAIXA
    // COM 50 UNIDADES", "AZUL", "CORPO TRANSPARENTE", "PONTA FINA 0,7 MM". The check below lets a
    // kind have fewer than four groups.
    for (const int group : style.order) {
        if (group < kind.groups.size())
            attributes.append(kind.groups.at(group).at(good.choices.at(group)));
    }
    // The pack comes last whatever the buyer's order. An empty text is left out so that no
    // separator is written with nothing after it.
    if (!packs().at(good.choices.back()).isEmpty())
        attributes.append(packs().at(good.choices.back()));
    BidProduct product;
    product.code = code;
    // Cut after wording, so a buyer who abbreviates fits more in. "CANETA ESFEROGRÁFICA CAIXA COM
    // 50 UNIDADES" is cut to "CANETA ESFEROGRÁFICA CAIXA COM", exactly 30 characters, while "CAN.
    // ESFEROG. CX C/ 50 UND" has 26 and stays whole.
    product.name = worded(kind.noun + QLatin1Char(' ') + attributes.front(), style).left(30);
    product.unit = worded(
        good.choices.at(kind.groups.size() - 1) == 0 ? QStringLiteral("UNIDADE") : QStringLiteral("CAIXA"), style);
    // Description lines of at most 60 characters, broken between words.
    const QStringList words =
        worded(kind.noun + style.separator + attributes.join(style.separator), style).split(QLatin1Char(' '));
    // Starts with one empty line so that back() is valid for the first word.
    QStringList lines{QString()};
    for (const QString& word : words) {
        // The 1 is the space before the word: after 55 characters a word of 4 still fits, making
        // 60, and one of 5 opens a new line. An empty line accepts a word of any length, so a word
        // over 60 would stand whole on its own line.
        if (!lines.back().isEmpty() && lines.back().size() + 1 + word.size() > 60)
            lines.append(QString());
        lines.back() += (lines.back().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The footer gets a line of its own without the length check; the longest one in styleOf() has
    // 38 characters.
    lines.append(worded(style.footers.front(), style));
    // The description is one string: the lines are joined by spaces, not by line feeds.
    product.description = lines.join(QLatin1Char(' '));
    return product;
}

} // namespace PriceMemoryGoods
