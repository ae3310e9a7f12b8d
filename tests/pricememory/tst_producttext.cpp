/*
 * Table-driven Qt tests for turning product descriptions into comparable text, units and features,
 * and for scoring how alike two of them are. A test slot takes its rows from the slot of the same
 * name ending in _data, which Qt Test calls first. Conflict and similarity rows pass through
 * normalizedProductText, then productFeatures, and the two feature sets go to featuresConflict or
 * textSimilarity. A change in normalisation can therefore move the results of those tests as well.
 * The unit rows skip normalisation and hand raw spellings straight to canonicalUnit.
 */
#include "pricememory/ProductFeatures.h"
#include "pricememory/ProductText.h"
#include "pricememory/TextSimilarity.h"

#include <QTest>

class TestProductText : public QObject
{
    Q_OBJECT

private slots:
    void normalizedText_data();
    void normalizedText();
    void canonicalUnits_data();
    void canonicalUnits();
    void conflicts_data();
    void conflicts();
    void similarity_data();
    void similarity();
};

void TestProductText::normalizedText_data()
{
    // Column names and types must match the QFETCH lines in normalizedText, or the test fails at
    // run time rather than at compile time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upper case, accents") << "Lápis preto, ação"
                                         << "LAPIS PRETO ACAO";
    QTest::newRow("cedilla and tilde") << "Grampeador de mesa - TAMPÃO"
                                       << "GRAMPEADOR DE MESA TAMPAO";
    QTest::newRow("punctuation as blanks") << "PAPEL (A4); BRANCO/ALCALINO."
                                           << "PAPEL A4 BRANCO ALCALINO";
    // The ordinal sign must vanish, not become a letter: Unicode compatibility decomposition turns
    // º into "o", which would give "NO 2". The ² below has to survive as a plain 2, so the two
    // signs need different handling.
    QTest::newRow("Nº as N") << "LAPIS Nº 2"
                             << "LAPIS N 2";
    QTest::newRow("superscript two") << "LONA 10 m²"
                                     << "LONA 10 M2";
    QTest::newRow("feminine ordinal") << "1ª LINHA"
                                      << "1 LINHA";
    // Dropping the sign must still leave a gap, so "Nº2" ends as "N 2" and meets the spaced
    // spelling.
    QTest::newRow("Nº glued to its number") << "LAPIS Nº2"
                                            << "LAPIS N 2";
    QTest::newRow("degree sign as ordinal") << "LAPIS N° 2"
                                            << "LAPIS N 2";
    // A split falls where a number runs into a letter, but M2 stays whole: "75G/M2" becomes "75 G
    // M2", not "75 G M 2".
    QTest::newRow("number glued to unit") << "75G/M2"
                                          << "75 G M2";
    QTest::newRow("number apart from unit") << "75 G/M2"
                                            << "75 G M2";
    // A comma between digits is a decimal sign and stays, while the one in "preto, ação" becomes a
    // blank.
    QTest::newRow("decimal comma kept") << "ALCOOL 1,5L"
                                        << "ALCOOL 1,5 L";
    QTest::newRow("decimal point as comma") << "ALCOOL 1.5 L"
                                            << "ALCOOL 1,5 L";
    // The digits after the point decide its meaning: three, as in 1.000, make it a thousands mark
    // and give 1000, while the single one in 1.5 makes it a decimal and gives 1,5.
    QTest::newRow("thousands point dropped") << "PAPEL 1.000 FOLHAS"
                                             << "PAPEL 1000 FOLHAS";
    QTest::newRow("trailing decimal zeros") << "DETERGENTE 0,50 L"
                                            << "DETERGENTE 0,5 L";
    QTest::newRow("whole decimal") << "AGUA 2,0 LITROS"
                                   << "AGUA 2 L";
    QTest::newRow("sizes by X") << "210X297MM"
                                << "210 X 297 MM";
    QTest::newRow("A4 stays whole") << "SULFITE A4"
                                    << "SULFITE A4";
    QTest::newRow("M2 glued") << "LONA 10M2"
                              << "LONA 10 M2";
    // These abbreviations must be recognised while the slash is still there; once it turns into a
    // blank, lone letters C, S and P would be left.
    QTest::newRow("C/ as COM") << "CANETA C/ TAMPA S/ CLIP P/ ESCRITORIO"
                               << "CANETA COM TAMPA SEM CLIP PARA ESCRITORIO";
    QTest::newRow("blanks collapsed") << "  CANETA   AZUL  "
                                      << "CANETA AZUL";
    QTest::newRow("empty") << ""
                           << "";
    // The unit spellings, each against the one kept.
    QTest::newRow("UN") << "1 UN 2 UND 3 UNID 4 UNIDADE 5 UNIDADES"
                        << "1 UN 2 UN 3 UN 4 UN 5 UN";
    QTest::newRow("CX") << "CX CAIXA CAIXAS"
                        << "CX CX CX";
    QTest::newRow("PCT") << "PCT PACOTE 10PCT"
                         << "PCT PCT 10 PCT";
    QTest::newRow("RM") << "RM RESMA RESMAS"
                        << "RM RM RM";
    QTest::newRow("KG") << "5KG 5 QUILOS 1 QUILO"
                        << "5 KG 5 KG 1 KG";
    QTest::newRow("L") << "1L 1 LITRO 2 LITROS 1 LT"
                       << "1 L 1 L 2 L 1 L";
    QTest::newRow("ML") << "500ML 500 ML"
                        << "500 ML 500 ML";
    QTest::newRow("M") << "50 METROS 1 METRO 2M"
                       << "50 M 1 M 2 M";
    QTest::newRow("FR") << "FRASCO 1 FR"
                        << "FR 1 FR";
    QTest::newRow("GL") << "GALÃO 5L GL"
                        << "GL 5 L GL";
    // FLS grows into the full word, the reverse of the other units, which shrink to their
    // abbreviation.
    QTest::newRow("sheets") << "500 FLS 500 FOLHAS"
                            << "500 FOLHAS 500 FOLHAS";
}

void TestProductText::normalizedText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizedProductText(text), expected);
    // Normalising twice changes nothing: the stored text and a product's text meet either way.
    QCOMPARE(normalizedProductText(expected), expected);
}

void TestProductText::canonicalUnits_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("compatible");

    QTest::newRow("unidade and UN") << "UNIDADE"
                                    << "UN" << true;
    QTest::newRow("UND and UNID") << "UND"
                                  << "unid." << true;
    QTest::newRow("caixa and CX") << "Caixa"
                                  << "CX" << true;
    QTest::newRow("resma and RM") << "RESMA"
                                  << "RM" << true;
    QTest::newRow("galão and GL") << "GALÃO"
                                  << "GL" << true;
    // A missing unit is no evidence against a match, so the empty string agrees with CX.
    QTest::newRow("no unit in a list") << ""
                                       << "CX" << true;
    QTest::newRow("caixa and unidade") << "CAIXA"
                                       << "UNIDADE" << false;
    QTest::newRow("pacote and resma") << "PACOTE"
                                      << "RESMA" << false;
    // Compatible means the same unit, not the same dimension: L and ML are refused here, although
    // the conflict rows convert between them.
    QTest::newRow("litro and mililitro") << "LITRO"
                                         << "ML" << false;
}

void TestProductText::canonicalUnits()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, compatible);
    QCOMPARE(unitsCompatible(canonicalUnit(a), canonicalUnit(b)), compatible);
}

void TestProductText::conflicts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("conflict");

    QTest::newRow("grammage") << "PAPEL 75G"
                              << "PAPEL 90G" << true;
    // After a number, G alone and G/M2 must read as the same grammage.
    QTest::newRow("grammage in two spellings") << "PAPEL 75G"
                                               << "PAPEL 75 G/M2" << false;
    QTest::newRow("sheets") << "500 FOLHAS"
                            << "100 FOLHAS" << true;
    QTest::newRow("litre and millilitres") << "1 L"
                                           << "500 ML" << true;
    // Amounts are compared after conversion, so 1 L equals 1000 ML; likewise 0,5 KG below equals
    // 500 G, which also needs the decimal comma understood.
    QTest::newRow("litre as millilitres") << "1 L"
                                          << "1000 ML" << false;
    QTest::newRow("kilo as grams") << "CAFE 0,5 KG"
                                   << "CAFE 500G" << false;
    QTest::newRow("paper format") << "SULFITE A4"
                                  << "SULFITE A3" << true;
    QTest::newRow("colour") << "CANETA AZUL"
                            << "CANETA PRETA" << true;
    QTest::newRow("colour in either gender") << "ESTOJO PRETO"
                                             << "CANETA PRETA" << false;
    // TAMANHO and TAM both introduce a clothing size, so M and G here are sizes and not metres and
    // grams.
    QTest::newRow("clothing size") << "CAMISETA TAMANHO M"
                                   << "CAMISETA TAM G" << true;
    QTest::newRow("pencil number") << "LAPIS N 2"
                                   << "LAPIS N 3" << true;
    QTest::newRow("sizes") << "ENVELOPE 240 X 340 MM"
                           << "ENVELOPE 229X324MM" << true;
    // A conflict needs both sides to state the feature. The colour and the 1,0 MM appear on one
    // side, so nothing contradicts them.
    QTest::newRow("one side silent") << "CANETA ESFEROGRAFICA"
                                     << "CANETA ESFEROGRAFICA AZUL 1,0 MM" << false;
    QTest::newRow("bare numbers") << "GRAMPO 26/6"
                                  << "GRAMPO 23/8" << true;
}

void TestProductText::conflicts()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, conflict);
    const ProductFeatures fa = productFeatures(normalizedProductText(a));
    const ProductFeatures fb = productFeatures(normalizedProductText(b));
    // Checked in both orders, because the answer must not depend on which product comes first.
    QCOMPARE(featuresConflict(fa, fb), conflict);
    QCOMPARE(featuresConflict(fb, fa), conflict);
}

void TestProductText::similarity_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Equal bounds demand an exact score; a wider range leaves room to tune the weights without
    // editing the row.
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");

    QTest::newRow("same words in another order") << "CANETA ESFEROGRAFICA AZUL"
                                                 << "AZUL CANETA ESFEROGRAFICA" << 1.0 << 1.0;
    // ESF is the start of ESFEROGRAFICA and counts as a full match, hence 1.0. The row below shows
    // that two letters are too few, leaving CANETA as the one matching word.
    QTest::newRow("abbreviation") << "CANETA ESFEROGRAFICA AZUL"
                                  << "CANETA ESF AZUL" << 1.0 << 1.0;
    QTest::newRow("two letters abbreviate nothing") << "CANETA ESFEROGRAFICA"
                                                    << "CANETA ES" << 0.5 << 0.8;
    // All 3 short words occur among the 8 long ones. A plain 3/8 = 0.375 would fall below the
    // range and 3/3 = 1.0 above it, so the score has to weigh both views.
    QTest::newRow("short line against a long text")
        << "PAPEL SULFITE A4"
        << "PAPEL SULFITE A4 BRANCO ALCALINO RESMA 500 FOLHAS" << 0.6 << 0.9;
    QTest::newRow("stop words do not count") << "COPO DE PLASTICO"
                                             << "COPO PLASTICO" << 1.0 << 1.0;
    QTest::newRow("other goods") << "CANETA AZUL"
                                 << "BORRACHA BRANCA" << 0.0 << 0.0;
    // Empty text must score 0 and not divide by zero: a NaN fails both comparisons in
    // similarity().
    QTest::newRow("nothing to compare") << ""
                                        << "BORRACHA" << 0.0 << 0.0;
}

void TestProductText::similarity()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, least);
    QFETCH(double, most);
    const double score =
        textSimilarity(productFeatures(normalizedProductText(a)), productFeatures(normalizedProductText(b)));
    // The 1e-9 slack absorbs floating-point rounding on the exact rows, and the message prints the
    // score, which QVERIFY2 would not show by itself.
    QVERIFY2(score >= least - 1e-9 && score <= most + 1e-9, qPrintable(QString::number(score)));
    QCOMPARE(textSimilarity(productFeatures(normalizedProductText(b)), productFeatures(normalizedProductText(a))),
             score);
}

// Runs without a GUI application, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestProductText)
#include "tst_producttext.moc"
