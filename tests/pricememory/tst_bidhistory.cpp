/*
 * Checks how quoted prices reach the price memory by two roads: recordFinalProposal takes them
 * from the loaded QuotationState, addBidFolder from the files of an older bid. They differ in how
 * they fail. The first returns texts for boxes, since the proposal is already written by then; the
 * second throws a CommandError and must leave the memory empty. The tests read the store back
 * through bids() to see what was really kept.
 */
#include "common/CommandError.h"
#include "pricememory/BidHistory.h"
#include "pricememory/PriceStore.h"
#include "products/QuotationState.h"
#include "support/MemoryFixtures.h"
#include "support/SampleBid.h"
#include "support/ScratchMount.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <utime.h>

namespace {

const QString kSampleBuyer = QStringLiteral("CIDADE DE TESTE");
const QString kSampleProcess = QStringLiteral("00120/15");

// Lays the sample bid, then replaces two of its files so that just one product is quoted: code 10
// has a brand and a price, code 20 has neither. That is why a single product is expected when this
// folder is added.
void layQuotedSample(const TempMedium& medium)
{
    laySampleBid(medium);
    medium.putLines(QStringLiteral("regdes.txt"),
                    {QStringLiteral("10,\"TINTA AZUL\""), QStringLiteral("10,\"PONTA MEDIA\""),
                     QStringLiteral("20,\"96 FOLHAS\"")});
    medium.putLines(QStringLiteral("dados.cot"),
                    {dadosProduct(10, QStringLiteral("CANETA AZUL"), QStringLiteral("UNIDADE"),
                                  QStringLiteral("250.000"), QStringLiteral("BIC"), QStringLiteral("1.2500")),
                     dadosProduct(20, QStringLiteral("CADERNO"), QStringLiteral("CAIXA"), QStringLiteral("3.000"))});
}

// Gives `count` products with codes from 100 on. The second one has no price, so with two or more
// products one fewer is quoted: 3 give 2, and 4 give 3.
QuotationState loadedState(qint32 count)
{
    QuotationState state;
    // The blanks at the end, here and in the process, must be gone once the bid is stored.
    state.cabecalho.cidade = kSampleBuyer + QStringLiteral("   ");
    state.cabecalho.processo = QStringLiteral("045/2026 ");
    for (qint32 i = 0; i < count; ++i) {
        dad_prod row;
        row.codigo = 100 + i;
        row.nome = QStringLiteral("PRODUTO %1").arg(i);
        row.unidade = QStringLiteral("UNIDADE");
        row.valor = i == 1 ? 0 : 3.3333;
        row.marca = QStringLiteral("ACME");
        state.mat_prod.append(row);
    }
    state.qt_prod = count;
    // Two lines under one code make a single description, joined by a blank; the other codes have
    // none.
    state.mat_tipop = DescriptionTable({{100, QStringLiteral("PRIMEIRA LINHA")}, {100, QStringLiteral("SEGUNDA")}});
    return state;
}

} // namespace

class TestBidHistory : public QObject
{
    Q_OBJECT

private slots:
    void quotedProductsOfTheTables();
    void finalProposalRecorded();
    void finalProposalOnAnUnwritableHome();
    void finalProposalOnADamagedMemory();
    void addsAnOlderBidFolder();
    void refusedFolders_data();
    void refusedFolders();
};

void TestBidHistory::quotedProductsOfTheTables()
{
    const QList<BidProduct> products = quotedProducts(loadedState(3));
    // Of the codes 100, 101 and 102, the one priced at zero is left out.
    QCOMPARE(products.size(), 2);
    QCOMPARE(products.at(0).code, 100);
    QCOMPARE(products.at(0).description, QStringLiteral("PRIMEIRA LINHA SEGUNDA"));
    // Prices are whole ten-thousandths: 3.3333 becomes 33333.
    QCOMPARE(products.at(0).price, TenThousandths(33333));
    QCOMPARE(products.at(0).unit, QStringLiteral("UNIDADE"));
    QCOMPARE(products.at(0).brand, QStringLiteral("ACME"));
    QCOMPARE(products.at(1).code, 102);
    QCOMPARE(products.at(1).description, QString());
}

void TestBidHistory::finalProposalRecorded()
{
    TempPriceStore temp;
    const QuotationState state = loadedState(3);
    // An empty list means that there is nothing to tell the user.
    QCOMPARE(recordFinalProposal(temp.store(), state, QDate(2026, 6, 1)), QStringList());
    const QList<StoredBid> bids = temp.store().bids();
    QCOMPARE(bids.size(), 1);
    QCOMPARE(bids.front().header.buyer, kSampleBuyer);
    QCOMPARE(bids.front().header.process, QStringLiteral("045/2026"));
    QCOMPARE(bids.front().header.date, QDate(2026, 6, 1));
    QCOMPARE(bids.front().entries, 2);
    // Issued again: still one bid.
    QCOMPARE(recordFinalProposal(temp.store(), loadedState(4), QDate(2026, 6, 2)), QStringList());
    // The second call had another date and one more product. The bid is known by its buyer and
    // process, so its entries are replaced, from 2 to 3, and no second bid appears.
    QCOMPARE(temp.store().bids().size(), 1);
    QCOMPARE(temp.store().bids().front().entries, 3);
}

void TestBidHistory::finalProposalOnAnUnwritableHome()
{
    // A small file system of its own can be made read-only without touching the real home. Where
    // it cannot be mounted, the test is skipped.
    ScratchMount home(ScratchMount::Kind::Tmpfs, QStringLiteral("1m"));
    if (!home.mounted())
        QSKIP(qPrintable(home.skipReason()));
    QVERIFY(home.remountReadOnly());
    PriceStore store(home.path() + QStringLiteral("/cotacao/precos.sqlite"));
    const QStringList boxes = recordFinalProposal(store, loadedState(2));
    // The failure comes back as a text and not as an exception, and it says first that the
    // proposal itself was written.
    QCOMPARE(boxes,
             QStringList{QStringLiteral("A proposta foi gravada, mas o histórico de preços não foi atualizado: O "
                                        "histórico de preços não pode ser gravado em %1/cotacao: %2.")
                             .arg(home.path(), readOnlyDiskReason())});
}

void TestBidHistory::finalProposalOnADamagedMemory()
{
    TempPriceStore temp;
    // The store has not been used yet, so the folder for the damaged file has to be made here.
    QVERIFY(QDir().mkpath(temp.folder()));
    QFile damaged(temp.path());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // A SQLite file begins with a fixed header text; 4096 equal bytes cannot be taken for one.
    QCOMPARE(damaged.write(QByteArray(4096, '\x7f')), 4096);
    damaged.close();

    const QStringList boxes = recordFinalProposal(temp.store(), loadedState(3));
    QCOMPARE(boxes.size(), 1);
    // Only the start is compared, because the name of the set-aside file goes on after the hyphen.
    QVERIFY2(boxes.front().startsWith(QStringLiteral("O histórico de preços estava danificado e foi guardado como "
                                                     "precos.sqlite.danificado-")),
             qPrintable(boxes.front()));
    // The proposal's prices went into the new memory.
    QCOMPARE(temp.store().bids().size(), 1);
    QCOMPARE(temp.store().bids().front().entries, 2);
}

void TestBidHistory::addsAnOlderBidFolder()
{
    TempMedium medium;
    layQuotedSample(medium);
    const QByteArray dados = QFile::encodeName(medium.medium().pathFor(QStringLiteral("dados.cot")));
    // The bid's date is taken from the time dados.cot was last changed, so the test sets that time
    // itself.
    utimbuf times{1700000000, 1700000000}; // 14/11/2023
    QVERIFY(::utime(dados.constData(), &times) == 0);

    TempPriceStore temp;
    const AddedBid added = addBidFolder(temp.store(), medium.path());
    QCOMPARE(added.products, 1);
    QCOMPARE(added.header.buyer, kSampleBuyer);
    QCOMPARE(added.header.process, kSampleProcess);
    QCOMPARE(added.header.date, QDate(2023, 11, 14));

    const QList<StoredBid> bids = temp.store().bids();
    QCOMPARE(bids.size(), 1);
    QCOMPARE(bids.front().entries, 1);
    QCOMPARE(bids.front().header.date, QDate(2023, 11, 14));
    // Nothing of the folder changed.
    QVERIFY(!medium.has(QStringLiteral("dados.bak")));
}

void TestBidHistory::refusedFolders_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<QString>("message");
    // The %1 is filled in by the test, since the folder's name is not known before it is made.
    QTest::newRow("no dados.cot") << "dados.cot" << true << "A pasta %1 não tem o arquivo dados.cot.";
    QTest::newRow("no regcab.txt") << "regcab.txt" << true << "A pasta %1 não tem o arquivo regcab.txt.";
    // An empty name removes no file: here the folder is complete, but none of its products has a
    // price.
    QTest::newRow("nothing quoted") << "" << false << "O arquivo dados.cot da pasta %1 não tem nenhum produto cotado.";
}

void TestBidHistory::refusedFolders()
{
    QFETCH(QString, missing);
    QFETCH(bool, quoted);
    QFETCH(QString, message);
    TempMedium medium;
    if (quoted)
        layQuotedSample(medium);
    else
        laySampleBid(medium);
    if (!missing.isEmpty())
        QVERIFY(QFile::remove(QDir(medium.path()).filePath(missing)));

    TempPriceStore temp;
    try {
        addBidFolder(temp.store(), medium.path());
        // Reached only if nothing was thrown; without it a folder wrongly accepted could go
        // unnoticed here.
        QFAIL("the folder was added");
    } catch (const CommandError& error) {
        QCOMPARE(error.text(), message.arg(QDir::toNativeSeparators(medium.path())));
    }
    // A refused folder must not leave a bid behind, not even one without entries.
    QVERIFY(temp.store().isEmpty());
}

QTEST_GUILESS_MAIN(TestBidHistory)
#include "tst_bidhistory.moc"
