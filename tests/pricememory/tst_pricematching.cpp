/*
 * Checks which remembered prices suggestionsFor offers for the products of an open bid, and in
 * what order. Each test fills a temporary PriceStore with bids or a price list, asks for
 * suggestions on behalf of a buyer, and looks at the candidates' kind, price and origin. The large
 * table in pairs_data fixes the matching rules one pair at a time; the later tests cover order,
 * limits and the product index. The last one compares the word lists of IndexPostings with direct
 * queries to the full-text index. Prices are whole ten-thousandths, so 25000 is 2.50.
 */
#include "pricememory/IndexPostings.h"
#include "pricememory/PriceMatching.h"
#include "pricememory/PriceStore.h"
#include "pricememory/SqliteDatabase.h"
#include "support/MemoryFixtures.h"

#include <QTest>

namespace {

const QString kBuyer = QStringLiteral("PREFEITURA MUNICIPAL DE SERRA DOS MANACAS");
// Asks for suggestions where a match by code must be ruled out, since the bids in the pairs table
// are recorded for kBuyer.
const QString kOtherBuyer = QStringLiteral("CAMARA MUNICIPAL DE PEDRA AZUL");
const QString kNone = QStringLiteral("nenhuma");

// Reduces the answer to one word for the table. A similar candidate's own text is its percentage,
// which the table does not fix, so a constant word replaces it. The code counts on each suggestion
// holding at least one candidate, as front() on an empty list is undefined.
QString firstKind(const QList<ProductSuggestions>& suggestions)
{
    if (suggestions.isEmpty())
        return kNone;
    const PriceCandidate& best = suggestions.front().candidates.front();
    return best.kind == MatchKind::Similar ? QStringLiteral("semelhante") : best.kindText();
}

} // namespace

class TestPriceMatching : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void mostRecentPriceFirst();
    void kindsInOrder();
    void priceListCandidate();
    void productsWithoutCandidatesLeftOut();
    void candidatesAreCapped();
    void emptyMemory();
    void postingsAnswerAsTheIndex();
};

void TestPriceMatching::pairs_data()
{
    // A product recorded for kBuyer under code 10 (or a price list line), and a product of the open
    // bid: the kind of the best candidate the memory offers for it.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("storedUnit");
    QTest::addColumn<bool>("fromPriceList");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("openUnit");
    // True asks with code 10 for kBuyer, as recorded; false changes the code and the buyer
    // together.
    QTest::addColumn<bool>("sameBuyerAndCode");
    QTest::addColumn<QString>("kind");

    // These two must equal what kindText returns for the exact kinds, as firstKind passes that
    // text through; the third is the test's own word.
    const QString code = QStringLiteral("mesmo código");
    const QString description = QStringLiteral("mesma descrição");
    const QString similar = QStringLiteral("semelhante");

    // The words differ, but the same buyer's code decides, and UN and UNIDADE count as one unit.
    QTest::newRow("same code, other words") << "CANETA ESFEROGRAFICA AZUL"
                                            << "UN" << false << "CANETA ESF. AZUL CORPO SEXTAVADO"
                                            << "UNIDADE" << true << code;
    QTest::newRow("same code, unit spelled otherwise") << "RESMA PAPEL A4"
                                                       << "RESMA" << false << "PAPEL A4"
                                                       << "RM" << true << code;
    // Accents, letter case, the raised 2 and the space between number and unit make no difference:
    // both texts count as the same description, not merely as similar.
    QTest::newRow("same words, accents and symbols") << "Papel sulfite A4 75g/m² resma"
                                                     << "RESMA" << false << "PAPEL SULFITE A4 75 G/M2 RESMA"
                                                     << "RM" << false << description;
    // The ordinal sign and the degree sign look alike and are typed for one another, so both must
    // read the same.
    QTest::newRow("Nº and N°") << "LÁPIS PRETO Nº 2"
                               << "UNIDADE" << false << "Lapis preto n° 2"
                               << "UN" << false << description;
    // "1 LITRO" and "1L" are the same quantity, and FRASCO and FR the same unit.
    QTest::newRow("unit spelled out") << "ÁGUA SANITÁRIA 1 LITRO"
                                      << "FRASCO" << false << "AGUA SANITARIA 1L"
                                      << "FR" << false << description;
    // The slash in 2/0, the comma and the short form C/ for COM all have to level out for the
    // descriptions to be equal.
    QTest::newRow("punctuation and C/") << "CLIPS Nº 2/0 GALVANIZADO, CAIXA C/ 100"
                                        << "CAIXA" << false << "CLIPS N 2 0 GALVANIZADO CAIXA COM 100"
                                        << "CX" << false << description;
    QTest::newRow("same buyer, other code, same text") << "BORRACHA BRANCA"
                                                       << "UN" << false << "BORRACHA BRANCA"
                                                       << "UN" << false << description;
    // Equality of descriptions depends on word order; the same three words rearranged are only
    // similar.
    QTest::newRow("word order") << "CANETA ESFEROGRAFICA AZUL"
                                << "UN" << false << "ESFEROGRAFICA AZUL CANETA"
                                << "UN" << false << similar;
    // A shortened word counts towards its full form: ESFEROG. begins ESFEROGRAFICA.
    QTest::newRow("abbreviations") << "CANETA ESFEROGRAFICA AZUL"
                                   << "UN" << false << "CAN. ESFEROG. AZUL"
                                   << "UN" << false << similar;
    // Here the quantity is glued on one side and apart on the other, and the container is FRASCO
    // against FR.
    QTest::newRow("units glued and apart") << "DETERGENTE LIQUIDO NEUTRO 500ML FRASCO"
                                           << "UN" << false << "DETERGENTE LÍQUIDO NEUTRO, FR 500 ML"
                                           << "UN" << false << similar;
    // 0,5 KG is 500 G, so the amounts agree and do not bar the match.
    QTest::newRow("grams as kilos") << "CAFE TORRADO E MOIDO 500G"
                                    << "PACOTE" << false << "CAFÉ TORRADO MOÍDO 0,5 KG"
                                    << "PCT" << false << similar;
    // A price list line may have no unit. An empty unit does not conflict with RESMA, and the
    // extra words on the open side only lower the likeness.
    QTest::newRow("price list line against a longer name") << "PAPEL SULFITE A4"
                                                           << "" << true << "PAPEL SULFITE A4 BRANCO ALCALINO 75G"
                                                           << "RESMA" << false << similar;
    // All words but the weight agree. 75G against 90G is a different product, so a conflicting
    // measure rules the candidate out instead of lowering its percentage.
    QTest::newRow("grammage") << "PAPEL SULFITE A4 75G"
                              << "RESMA" << false << "PAPEL SULFITE A4 90G"
                              << "RESMA" << false << kNone;
    // Not even the same buyer and code outweigh a conflicting weight.
    QTest::newRow("grammage, same code") << "PAPEL SULFITE A4 75G"
                                         << "RESMA" << false << "PAPEL SULFITE A4 90G"
                                         << "RESMA" << true << kNone;
    QTest::newRow("sheets") << "PAPEL A4 500 FOLHAS"
                            << "PACOTE" << false << "PAPEL A4 100 FOLHAS"
                            << "PACOTE" << false << kNone;
    // In one unit this is 1000 ML against 500 ML. Compared as bare numbers with unlike units the
    // conflict could go unseen.
    QTest::newRow("litre against millilitres") << "AGUA SANITARIA 1 L"
                                               << "FRASCO" << false << "AGUA SANITARIA 500 ML"
                                               << "FRASCO" << false << kNone;
    QTest::newRow("paper format") << "PAPEL SULFITE A4 BRANCO"
                                  << "RESMA" << false << "PAPEL SULFITE A3 BRANCO"
                                  << "RESMA" << false << kNone;
    // Two of three words agree, which without a rule for colours might pass as similar.
    QTest::newRow("colour") << "CANETA ESFEROGRAFICA AZUL"
                            << "UN" << false << "CANETA ESFEROGRAFICA PRETA"
                            << "UN" << false << kNone;
    // The colour rule holds for price list lines too, where there is no unit to tell the products
    // apart.
    QTest::newRow("colour, price list") << "MARCA TEXTO AMARELO"
                                        << "" << true << "MARCA TEXTO VERDE"
                                        << "UN" << false << kNone;
    // A single letter decides here, M against GG.
    QTest::newRow("clothing size") << "CAMISETA MALHA TAMANHO M"
                                   << "UN" << false << "CAMISETA MALHA TAMANHO GG"
                                   << "UN" << false << kNone;
    QTest::newRow("pencil number") << "LAPIS PRETO N 2"
                                   << "UN" << false << "LAPIS PRETO Nº 3"
                                   << "UN" << false << kNone;
    // Both sides are in millimetres, one spaced and one glued; the sizes must be read from either
    // form to be seen to differ.
    QTest::newRow("envelope size") << "ENVELOPE PARDO 240 X 340 MM"
                                   << "UN" << false << "ENVELOPE PARDO 229X324MM"
                                   << "UN" << false << kNone;
    // The price of a box must not be offered for a single pen, even when the descriptions are
    // identical.
    QTest::newRow("box against unit, same text") << "CANETA ESFEROGRAFICA AZUL"
                                                 << "CAIXA" << false << "CANETA ESFEROGRAFICA AZUL"
                                                 << "UNIDADE" << false << kNone;
    // The unit conflict also beats the same code, as the weight does above.
    QTest::newRow("box against unit, same code") << "CANETA ESFEROGRAFICA AZUL"
                                                 << "CAIXA" << false << "CANETA ESFEROGRAFICA AZUL"
                                                 << "UNIDADE" << true << kNone;
    QTest::newRow("other goods") << "BORRACHA BRANCA"
                                 << "UN" << false << "GRAMPEADOR DE MESA"
                                 << "UN" << false << kNone;
    // The one shared word, CANETA, is too little to make the two similar.
    QTest::newRow("one word in common") << "CANETA MARCA TEXTO FLUORESCENTE"
                                        << "UN" << false << "CANETA PARA RETROPROJETOR PONTA FINA"
                                        << "UN" << false << kNone;
}

void TestPriceMatching::pairs()
{
    QFETCH(QString, stored);
    QFETCH(QString, storedUnit);
    QFETCH(bool, fromPriceList);
    QFETCH(QString, open);
    QFETCH(QString, openUnit);
    QFETCH(bool, sameBuyerAndCode);
    QFETCH(QString, kind);

    TempPriceStore temp;
    PriceStore& store = temp.store();
    // The list line has a text code of its own, A1, so it is matched through its description.
    // Either way the memory holds exactly one price, and whatever is offered comes from it.
    if (fromPriceList)
        store.replacePriceList({{QStringLiteral("A1"), stored, storedUnit, {}, 25000, QStringLiteral("ACME")}});
    else
        store.recordBid(bidHeader(kBuyer, QStringLiteral("045/2026")),
                        {bidProduct(10, stored, storedUnit, {}, 25000, QStringLiteral("ACME"))});

    // The open product has price 0 and no brand, so the values checked below can only come from
    // the memory.
    const BidProduct product = bidProduct(sameBuyerAndCode ? 10 : 77, open, openUnit, {}, 0);
    const QList<ProductSuggestions> suggestions =
        suggestionsFor(store, {product}, sameBuyerAndCode ? kBuyer : kOtherBuyer);
    QCOMPARE(firstKind(suggestions), kind);
    // Nothing was offered, so there is no candidate to look at.
    if (kind == kNone)
        return;
    const PriceCandidate& best = suggestions.front().candidates.front();
    // The candidate shows the text as it was recorded, accents and case included, not the levelled
    // form used for comparing.
    QCOMPARE(best.name, stored);
    QCOMPARE(best.unit, storedUnit);
    QCOMPARE(best.price, TenThousandths(25000));
    QCOMPARE(best.brand, QStringLiteral("ACME"));
    if (best.kind == MatchKind::Similar) {
        // Similar candidates start at 50 percent and stay below 100, which is kept for the exact
        // kinds.
        QVERIFY(best.percent >= 50 && best.percent < 100);
        QCOMPARE(best.kindText(), QStringLiteral("%1%").arg(best.percent));
    } else {
        QCOMPARE(best.percent, 100);
    }
}

void TestPriceMatching::mostRecentPriceFirst()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    const BidProduct paper = bidProduct(5, QStringLiteral("PAPEL SULFITE A4"), QStringLiteral("RESMA"),
                                        QStringLiteral("BRANCO 75 G/M2"), 0, QStringLiteral("CHAMEX"));
    // The dates are out of order on purpose: the newest is recorded second, so neither the order
    // of recording nor its reverse gives the expected result.
    const QList<std::pair<QDate, TenThousandths>> issues = {
        {QDate(2025, 4, 1), 219000}, {QDate(2026, 2, 3), 249000}, {QDate(2025, 9, 9), 231000}};
    int n = 0;
    for (const auto& [date, price] : issues) {
        BidProduct priced = paper;
        priced.price = price;
        // Each issue gets its own process number, 001 to 003. With one number for all, each
        // recording would replace the one before and a single price would be left.
        store.recordBid(bidHeader(kBuyer, QStringLiteral("00%1/2026").arg(++n), date), {priced});
    }
    // Asked for another buyer, so that the code 5 on both sides does not turn the matches into
    // SameCode.
    const QList<ProductSuggestions> suggestions = suggestionsFor(store, {paper}, kOtherBuyer);
    QCOMPARE(suggestions.size(), 1);
    const QList<PriceCandidate>& candidates = suggestions.front().candidates;
    QCOMPARE(candidates.size(), 3);
    QCOMPARE(candidates.at(0).price, TenThousandths(249000));
    // The origin names process, buyer and date, the date with the day first. 002 is the second bid
    // recorded, the one with the newest date.
    QCOMPARE(candidates.at(0).origin, QStringLiteral("Processo 002/2026 — %1 — 03/02/2026").arg(kBuyer));
    QCOMPARE(candidates.at(0).date, QDate(2026, 2, 3));
    QCOMPARE(candidates.at(1).price, TenThousandths(231000));
    QCOMPARE(candidates.at(2).price, TenThousandths(219000));
    for (const PriceCandidate& candidate : candidates) {
        QCOMPARE(candidate.kind, MatchKind::SameDescription);
        QCOMPARE(candidate.description, QStringLiteral("BRANCO 75 G/M2"));
        QVERIFY(candidate.bidId > 0 || candidate.origin != kPriceListOrigin);
    }
}

void TestPriceMatching::kindsInOrder()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    // The newest price is of the same description; the same code, though older, still comes first.
    store.recordBid(bidHeader(kBuyer, QStringLiteral("1"), QDate(2024, 1, 1)),
                    {bidProduct(10, QStringLiteral("CANETA ESF AZUL"), QStringLiteral("UN"), {}, 10000)});
    store.recordBid(bidHeader(kOtherBuyer, QStringLiteral("2"), QDate(2026, 1, 1)),
                    {bidProduct(3, QStringLiteral("CANETA ESFEROGRAFICA AZUL"), QStringLiteral("UN"), {}, 20000)});
    // Only similar: not offered beside prices of the same code or description.
    store.recordBid(bidHeader(kOtherBuyer, QStringLiteral("3"), QDate(2026, 2, 1)),
                    {bidProduct(4, QStringLiteral("AZUL CANETA ESFEROGRAFICA"), QStringLiteral("UN"), {}, 30000)});
    const BidProduct pen =
        bidProduct(10, QStringLiteral("CANETA ESFEROGRAFICA AZUL"), QStringLiteral("UNIDADE"), {}, 0);
    const QList<ProductSuggestions> suggestions = suggestionsFor(store, {pen}, kBuyer);
    QCOMPARE(suggestions.size(), 1);
    const QList<PriceCandidate>& candidates = suggestions.front().candidates;
    // The newest bid of all, process 3, is left out because exact matches exist. Order goes by
    // kind first, so the 2024 price of the same code precedes the 2026 price of the same
    // description.
    QCOMPARE(candidates.size(), 2);
    QCOMPARE(candidates.at(0).kind, MatchKind::SameCode);
    QCOMPARE(candidates.at(0).price, TenThousandths(10000));
    QCOMPARE(candidates.at(1).kind, MatchKind::SameDescription);
    QCOMPARE(candidates.at(1).price, TenThousandths(20000));

    // Another buyer's product of the same words: the equal description's price, and no similar one.
    BidProduct other = pen;
    other.name = QStringLiteral("CANETA ESFEROGRÁFICA AZUL");
    // The code is still 10, but codes count only within one buyer, so the bid of kBuyer no longer
    // matches by code. The accent in the name does not hinder the equal description.
    const QList<ProductSuggestions> forOther = suggestionsFor(store, {other}, QStringLiteral("OUTRO ÓRGÃO"));
    QCOMPARE(forOther.size(), 1);
    QCOMPARE(forOther.front().candidates.size(), 1);
    QCOMPARE(forOther.front().candidates.front().kind, MatchKind::SameDescription);
}

void TestPriceMatching::priceListCandidate()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    // The second argument is the time of import. The list has no bid date, so this is where the
    // candidate's date comes from.
    store.replacePriceList({{QStringLiteral("P-100"), QStringLiteral("GRAMPEADOR DE MESA 26/6"), QStringLiteral("UN"),
                             QStringLiteral("PARA 20 FOLHAS"), 189900, QStringLiteral("JOCAR")}},
                           QDateTime(QDate(2026, 4, 2), QTime(8, 0)));
    const QList<ProductSuggestions> suggestions =
        suggestionsFor(store,
                       {bidProduct(1, QStringLiteral("GRAMPEADOR DE MESA 26/6"), QStringLiteral("UNIDADE"),
                                   QStringLiteral("PARA 20 FOLHAS"), 0)},
                       kBuyer);
    QCOMPARE(suggestions.size(), 1);
    const PriceCandidate& candidate = suggestions.front().candidates.front();
    QCOMPARE(candidate.kind, MatchKind::SameDescription);
    QCOMPARE(candidate.origin, QStringLiteral("Tabela de preços"));
    // No bid stands behind a list price, so the id is 0.
    QCOMPARE(candidate.bidId, 0);
    QCOMPARE(candidate.price, TenThousandths(189900));
    QCOMPARE(candidate.brand, QStringLiteral("JOCAR"));
    QCOMPARE(candidate.date, QDate(2026, 4, 2));
    QCOMPARE(candidate.description, QStringLiteral("PARA 20 FOLHAS"));
}

void TestPriceMatching::productsWithoutCandidatesLeftOut()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    store.recordBid(bidHeader(kBuyer, QStringLiteral("1")),
                    {bidProduct(1, QStringLiteral("BORRACHA BRANCA"), QStringLiteral("UN"), {}, 500)});
    const QList<ProductSuggestions> suggestions =
        suggestionsFor(store,
                       {bidProduct(7, QStringLiteral("GRAMPEADOR"), QStringLiteral("UN"), {}, 0),
                        bidProduct(8, QStringLiteral("BORRACHA BRANCA"), QStringLiteral("UN"), {}, 0)},
                       kOtherBuyer);
    // The GRAMPEADOR has no match and gets no entry at all, not an empty one, which is what lets
    // callers take the first candidate without a check.
    QCOMPARE(suggestions.size(), 1);
    // The index counts in the list of products passed in, from 0, and not in the result: the only
    // suggestion stands at position 0 but speaks of product 1.
    QCOMPARE(suggestions.front().productIndex, 1);
    QCOMPARE(suggestions.front().code, 8);
}

void TestPriceMatching::candidatesAreCapped()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    // Records five bids more than the limit, each a day newer and one ten-thousandth dearer than
    // the last, so the price tells which bid a candidate came from.
    for (int i = 0; i < kMaxCandidates + 5; ++i)
        store.recordBid(bidHeader(kBuyer, QString::number(i), QDate(2025, 1, 1).addDays(i)),
                        {bidProduct(1, QStringLiteral("BORRACHA BRANCA"), QStringLiteral("UN"), {}, 500 + i)});
    const QList<ProductSuggestions> suggestions =
        suggestionsFor(store, {bidProduct(1, QStringLiteral("BORRACHA BRANCA"), QStringLiteral("UN"), {}, 0)}, kBuyer);
    QCOMPARE(suggestions.size(), 1);
    QCOMPARE(suggestions.front().candidates.size(), kMaxCandidates);
    // The newest of the same code first.
    QCOMPARE(suggestions.front().candidates.front().price, TenThousandths(500 + kMaxCandidates + 4));
}

void TestPriceMatching::emptyMemory()
{
    TempPriceStore temp;
    // The store has had nothing recorded yet: asking must give an empty answer and not an error.
    QVERIFY(
        suggestionsFor(temp.store(), {bidProduct(1, QStringLiteral("BORRACHA"), QStringLiteral("UN"), {}, 0)}, kBuyer)
            .isEmpty());
    // Asking must not record anything either.
    QVERIFY(temp.store().isEmpty());
}

// The texts holding all of some words, found from the lists the run keeps, are those the index
// itself finds, in its order, whatever the lists' lengths and the limit.
void TestPriceMatching::postingsAnswerAsTheIndex()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    const QStringList colours = {"AZUL", "PRETA", "VERMELHA"};
    QList<BidProduct> products;
    // The different divisors give word lists of different lengths: of the 60 products 45 have
    // CANETA, 15 LAPIS, 20 each colour and 9 the number 12. Equal texts among them are stored
    // once, so the index holds fewer than 60.
    for (int i = 0; i < 60; ++i) {
        const QString kind = i % 4 == 0 ? QStringLiteral("LAPIS") : QStringLiteral("CANETA");
        products.append(bidProduct(i + 1, QStringLiteral("%1 %2").arg(kind, colours.at(i % 3)), QStringLiteral("UN"),
                                   QStringLiteral("PONTA %1 MM CAIXA COM %2").arg(i % 5).arg(i % 7 == 0 ? 12 : 50),
                                   100));
    }
    store.recordBid(bidHeader(kBuyer, QStringLiteral("001/2026")), products);
    // Besides ordinary questions there are words that both occur but never together (CANETA and
    // LAPIS), a word that occurs nowhere, alone and beside a common one, and words found in every
    // text.
    const QList<QStringList> questions = {
        {"CANETA"},          {"CANETA", "AZUL"}, {"AZUL", "CANETA", "12"}, {"LAPIS", "PRETA", "MM", "50"},
        {"CANETA", "LAPIS"}, {"GRAMPEADOR"},     {"CANETA", "GRAMPEADOR"}, {"PONTA", "CAIXA", "COM"},
    };
    store.read([&](SqliteDatabase& db) {
        // One object serves all the questions, so lists kept from an earlier question are used
        // again in later ones. A list spoiled by one question would show up in the next.
        IndexPostings postings(db);
        // A higher rowid is a later text, so descending order puts the newest first, which
        // newestWithAll must reproduce.
        SqliteStatement index(db, "SELECT rowid FROM text_index WHERE text_index MATCH ? ORDER BY rowid DESC LIMIT ?");
        for (const QStringList& words : questions) {
            // 1 and 5 cut the longer answers short; 100 is more than the products recorded and
            // never cuts.
            for (const int limit : {1, 5, 100}) {
                QStringList terms;
                // Quoting makes each word a plain string in the query language of the index, so a
                // number such as 12 is not read as syntax. CANETA and AZUL become "CANETA" AND
                // "AZUL".
                for (const QString& word : words)
                    terms.append(QLatin1Char('"') + word + QLatin1Char('"'));
                index.bind(1, terms.join(QStringLiteral(" AND "))).bind(2, limit);
                QList<qint64> expected;
                while (index.step())
                    expected.append(index.integer(0));
                // SQLite refuses to bind new values to a statement that has been stepped and not
                // reset, so this must come before the next round.
                index.reset();
                QCOMPARE(postings.newestWithAll(words, limit), expected);
            }
        }
    });
}

QTEST_GUILESS_MAIN(TestPriceMatching)
#include "tst_pricematching.moc"
