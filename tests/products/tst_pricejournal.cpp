/*
 * Checks the price journal, which records typed prices and brands so that they can be recovered
 * over the product table. Journal bytes are built with journalHeader and journalLine and read by
 * readJournal, journalChanges then picks the entries that still differ from the products, and
 * applyJournal writes those into the table. The cases cover damaged files, values at the edge of
 * what is accepted, and entries that no longer fit their row.
 */
#include "products/PriceJournal.h"

#include <QTest>

namespace {

// The defaults describe a product without a quotation: price 0 and no brand.
dad_prod product(qint32 codigo, double valor = 0, const QString& marca = {})
{
    dad_prod p;
    p.codigo = codigo;
    p.valor = valor;
    p.marca = marca;
    return p;
}

JournalEntry entry(qint32 row, qint32 codigo, double valor, const QByteArray& marca = {})
{
    return {row, codigo, valor, marca};
}

} // namespace

class TestPriceJournal : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void linesReadBack();
    void changes();
};

// The header alone decides whether the journal is valid; damaged entries are skipped one by one
// and do not spoil the rest.
void TestPriceJournal::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("entries"); // whole entries read

    const QByteArray header = journalHeader(QStringLiteral(" 045/2026 "));
    const QByteArray two = journalLine(entry(0, 7, 12.5, "ACME")) + journalLine(entry(3, 7, 0.125));
    QTest::newRow("whole") << header + two << true << 2;
    QTest::newRow("header only") << header << true << 0;
    QTest::newRow("empty file") << QByteArray() << false << 0;
    QTest::newRow("header cut short") << header.left(10) << false << 0;
    QTest::newRow("not ours") << QByteArray("1,7,PRODUTO,UN,1\r\n") + two << false << 0;
    // chopped(3) cuts into the last entry, while the next row removes just its CR LF. Both lose
    // that entry, because a line without its full end may be missing digits or letters that nobody
    // could notice.
    QTest::newRow("last entry cut short") << header + two.chopped(3) << true << 1;
    QTest::newRow("last entry without its line end") << header + two.chopped(2) << true << 1;
    QTest::newRow("lone LF is no end") << header + QByteArray("0,7,1.5000,A\n") << true << 0;
    QTest::newRow("zeros after a power cut") << header + two + QByteArray(512, '\0') << true << 2;
    // What a write cut short by a full medium leaves, with the entries written after it.
    QTest::newRow("damaged in the middle")
        << header + journalLine(entry(0, 7, 1)) + "0,7,1.0\r\n0,x,1.0000,A\r\n" + two << true << 3;
    QTest::newRow("negative price") << header + "0,7,-1.0000,A\r\n" << true << 0;
    QTest::newRow("price past any typed one") << header + "0,7,1000000000000.0000,A\r\n" << true << 0;
    QTest::newRow("brand too long") << header + "0,7,1.0000," + QByteArray(21, 'A') + "\r\n" << true << 0;
    QTest::newRow("missing field") << header + "0,7,1.0000\r\n" << true << 0;
}

// The header was written from " 045/2026 ", so this also shows that the blanks around the process
// number are gone on reading.
void TestPriceJournal::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(int, entries);
    const JournalContents contents = readJournal(bytes);
    QCOMPARE(contents.valid, valid);
    QCOMPARE(contents.entries.size(), entries);
    if (valid)
        QCOMPARE(contents.processo, QStringLiteral("045/2026"));
}

// Covers a price of 15 significant digits, which a double carries to text and back, the smallest
// price of four decimals, a negative code, the largest 32-bit code, accented brand bytes, and
// blanks around a brand, which must not be trimmed.
void TestPriceJournal::linesReadBack()
{
    // What the view journals reads back to the same row, code, price and brand bytes.
    const QList<JournalEntry> written = {entry(0, 1, 99999999999.9999, "MARCA \xC7\xC3O 20 CARACT"), entry(41, -5, 0),
                                         entry(2, 2147483647, 0.0001, " BLANKS ")};
    QByteArray bytes = journalHeader(QStringLiteral("1"));
    for (const JournalEntry& e : written)
        bytes += journalLine(e);
    QCOMPARE(readJournal(bytes).entries, written);
}

void TestPriceJournal::changes()
{
    // Code 7 stands in rows 0 and 2, so a code alone does not identify a row and an entry needs
    // both.
    const QVector<dad_prod> products = {product(7, 1.5, QStringLiteral("ACME")), product(8), product(7),
                                        product(9, 2, QStringLiteral("BETA"))};
    JournalContents journal;
    journal.valid = true;
    journal.entries = {
        entry(2, 7, 5),           // row 2, first visit
        entry(0, 7, 1.5, "ACME"), // as dados.cot holds it: nothing to recover
        entry(1, 99, 3),          // the row holds another product now
        entry(9, 9, 3),           // past the table
        entry(2, 7, 6, "ULTIMA"), // the last entry of row 2 counts
        entry(3, 9, 0),           // a withdrawn price is a change too
    };
    const QList<JournalEntry> found = journalChanges(journal, products, qint32(products.size()));
    // Six entries come down to two, one per changed row: for row 2 the price 6 replaces the
    // earlier 5.
    QCOMPARE(found, (QList<JournalEntry>{entry(2, 7, 6, "ULTIMA"), entry(3, 9, 0)}));
    // Only the first `count` rows are the bid's.
    QCOMPARE(journalChanges(journal, products, 3), (QList<JournalEntry>{entry(2, 7, 6, "ULTIMA")}));

    QVector<dad_prod> applied = products;
    applyJournal(found, applied);
    QCOMPARE(applied.at(2).valor, 6.0);
    QCOMPARE(applied.at(2).marca.toString(), QStringLiteral("ULTIMA"));
    QCOMPARE(applied.at(3).valor, 0.0);
    QCOMPARE(applied.at(3).marca.toString(), QString());
    // Once applied, the same journal has nothing left to change, so recovering twice does no harm.
    QVERIFY(journalChanges(journal, applied, qint32(applied.size())).isEmpty());
}

QTEST_GUILESS_MAIN(TestPriceJournal)
#include "tst_pricejournal.moc"
