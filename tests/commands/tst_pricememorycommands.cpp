// "Preços anteriores" without any window: what is offered and ticked, what applying stores (as typing
// would), what cancelling leaves, the window's buttons on the memory, and the tables unloaded however
// the command ends. Also the final proposal's prices going to the memory.
#include "support/CommandFixture.h"
#include "support/ErrorBox.h"

#include "commands/PriceMemoryCommands.h"
#include "commands/ReportCommands.h"
#include "common/CommandError.h"
#include "pricememory/BidHistory.h"
#include "pricememory/PriceStore.h"
#include "pricememory/PriceStoreError.h"
#include "products/ProductConversion.h"
#include "products/ProductRecords.h"
#include "products/WorkingFile.h"
#include "reports/FinalProposalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>

using Call = FaultyCalls::Call;

namespace {

const QString kBuyer = QStringLiteral("CIDADE DE TESTE"); // the sample bid's

// The window's part played by the test: each ask answered by a function, the offers it was shown
// kept.
class ScriptedWindows : public PriceMemoryWindows
{
public:
    std::optional<QList<PriceChoice>> choosePrices(PriceMemorySession& session) override
    {
        ++shown;
        // Kept before whileShown runs, so offers and emptyShown tell what the window had when it
        // opened, whatever the test then does to the memory.
        offers = session.offers();
        emptyShown = session.memoryEmpty();
        // Plays the user pressing the window's buttons. It comes before the cancel check, so a
        // test can change the memory and still leave without applying prices.
        if (whileShown)
            whileShown(session);
        if (cancel)
            return std::nullopt;
        // "Aplicar" with the rows ticked at the start, each with its best candidate, or none.
        QList<PriceChoice> chosen;
        // An empty list is "Aplicar" with nothing ticked, which is not the same answer as the
        // cancelled window's nullopt.
        if (untickAll)
            return chosen;
        // Asks the session again instead of using the kept offers, since whileShown may have
        // changed them.
        for (const PriceOffer& offer : session.offers()) {
            if (offer.tickedAtStart())
                chosen.append({offer.productRow, offer.candidates.front()});
        }
        return chosen;
    }
    QString askBidFolder() override { return bidFolder; }
    QString askPriceListFile() override { return priceListFile; }
    bool reviewPriceList(const PriceListReading& reading) override
    {
        // Only the summary is kept, as text, because the reading belongs to the caller.
        reviewed = reading.summaryLine();
        return storeList;
    }
    std::optional<ForgetTarget> askWhatToForget(const QList<StoredBid>& bids, const PriceListSummary&) override
    {
        // Kept even when the answer is empty, so a first ask that chooses nothing still gives the
        // test the ids of the stored bids.
        bidsOffered = bids;
        return forgetTarget;
    }

    bool cancel = false;
    bool untickAll = false;
    std::function<void(PriceMemorySession&)> whileShown;
    QString bidFolder;
    QString priceListFile;
    bool storeList = true;
    std::optional<ForgetTarget> forgetTarget;

    int shown = 0;
    QList<PriceOffer> offers;
    bool emptyShown = false;
    QString reviewed;
    QList<StoredBid> bidsOffered;
};

// Prices are whole ten-thousandths, so the default of 10000 is 1,0000. Only a similar description
// gets less than 100 percent.
PriceCandidate candidate(MatchKind kind, TenThousandths price = 10000)
{
    PriceCandidate c;
    c.kind = kind;
    c.percent = kind == MatchKind::Similar ? 80 : 100;
    c.price = price;
    return c;
}

// The pen of the sample bid (code 10) remembered from an earlier bid of the same buyer.
void rememberPen(CommandFixture& f, TenThousandths price, const QString& brand)
{
    // The store lives only in this function and is closed again before the command under test
    // opens the same file. A price of 12345 here means 1.2345.
    PriceStore store(f.dataHome.memoryPath());
    store.recordBid(
        {kBuyer, QStringLiteral("001/2026"), QDate(2026, 3, 1)},
        {{10, QStringLiteral("CANETA AZUL"), QStringLiteral("UNIDADE"), QStringLiteral("TINTA AZUL"), price, brand}});
}

} // namespace

class TestPriceMemoryCommands : public QObject
{
    Q_OBJECT

private slots:
    void tickedAtStart_data();
    void tickedAtStart();
    void typedEntries_data();
    void typedEntries();
    void offersSummary_data();
    void offersSummary();
    void applyStoresAsTyping();
    void cancelWritesNothing();
    void unloadsOnEveryWayOut_data();
    void unloadsOnEveryWayOut();
    void convertsFirst();
    void emptyMemory();
    void damagedMemory();
    void addBidFolder();
    void importPriceList();
    void forget_data();
    void forget();
    void finalProposalRecorded();
    void finalProposalWithFailingMemory();
};

void TestPriceMemoryCommands::tickedAtStart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("currentPrice");
    QTest::addColumn<bool>("ticked");
    // A row starts ticked only if the product has no price yet and the best match is by code or by
    // description. A merely similar product is left for the user to decide.
    QTest::newRow("same code, no price") << int(MatchKind::SameCode) << qint64(0) << true;
    QTest::newRow("same description, no price") << int(MatchKind::SameDescription) << qint64(0) << true;
    QTest::newRow("similar, no price") << int(MatchKind::Similar) << qint64(0) << false;
    QTest::newRow("same code, priced") << int(MatchKind::SameCode) << qint64(15000) << false;
    // The smallest price there is, 0.0001, already counts as a price and keeps the row unticked.
    QTest::newRow("same description, priced") << int(MatchKind::SameDescription) << qint64(1) << false;
}

void TestPriceMemoryCommands::tickedAtStart()
{
    QFETCH(int, kind);
    QFETCH(qint64, currentPrice);
    QFETCH(bool, ticked);
    const QList<BidProduct> products{{7, QStringLiteral("CLIPE"), QStringLiteral("CX"), {}, currentPrice, {}}};
    ProductSuggestions suggestion;
    suggestion.productIndex = 0;
    suggestion.code = 7;
    // Only the best candidate decides: a similar one behind it does not untick the row.
    suggestion.candidates = {candidate(MatchKind(kind)), candidate(MatchKind::Similar)};
    const QList<PriceOffer> offers = priceOffers(products, {suggestion});
    QCOMPARE(offers.size(), 1);
    QCOMPARE(offers.front().productRow, 0);
    QCOMPARE(offers.front().code, 7);
    QCOMPARE(offers.front().currentPrice, currentPrice);
    QCOMPARE(offers.front().tickedAtStart(), ticked);
}

void TestPriceMemoryCommands::typedEntries_data()
{
    QTest::addColumn<qint64>("price");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("typable");
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("dadosLine"); // the row once stored, as dados.cot holds it

    // The pen's line with only brand and price varying, so each row shows what storing changes and
    // that the rest stays.
    const auto line = [](const QString& marca, const QString& valor) {
        return CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", marca, valor);
    };
    // The same 12345 has two written forms: with a comma as typed in the price edit, and with a
    // point in dados.cot.
    QTest::newRow("cents") << qint64(12345) << "bic" << true << "1,2345" << line("BIC", "1.2345");
    QTest::newRow("whole") << qint64(10000) << "" << true << "1,0000" << line("", "1.0000");
    QTest::newRow("below a real") << qint64(5) << "x" << true << "0,0005" << line("X", "0.0005");
    // The comma and the quote are dropped and the rest is put in capitals, so a,b"c d is stored as
    // ABC D.
    QTest::newRow("refused characters left out")
        << qint64(250000) << "a,b\"c d" << true << "25,0000" << line("ABC D", "25.0000");
    // The brand field takes 20 characters, and "MARCA MUITO COMPRIDA" is exactly 20 long, so the
    // last word falls away.
    QTest::newRow("brand cut at its field")
        << qint64(10000) << "marca muito comprida demais" << true << "1,0000" << line("MARCA MUITO COMPRIDA", "1.0000");
    // Eleven digits before the comma and four after it are the limit. One ten-thousandth more
    // needs a twelfth digit, and the next row expects that to be refused.
    QTest::newRow("largest the edit takes")
        << qint64(999999999999999) << "" << true << "99999999999,9999" << line("", "99999999999.9999");
    QTest::newRow("a digit too many") << qint64(1000000000000000) << "" << false << "100000000000,0000" << QString();
    // Zero means no price, so it can't be offered as one, though its text is still formed.
    QTest::newRow("no price") << qint64(0) << "" << false << "0,0000" << QString();
}

void TestPriceMemoryCommands::typedEntries()
{
    QFETCH(qint64, price);
    QFETCH(QString, brand);
    QFETCH(bool, typable);
    QFETCH(QString, priceText);
    QFETCH(QString, dadosLine);
    QCOMPARE(typablePrice(price), typable);
    QCOMPARE(typedPriceText(price), priceText);
    // A price that can't be typed is never stored, so these rows have no line to compare.
    if (!typable)
        return;
    // The row starts with another brand and price, so the comparison shows both replaced, and
    // VELHA cleared when the offered brand is empty.
    dad_prod row = parseDadosLine(CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "VELHA", "3.0000"));
    PriceCandidate offered = candidate(MatchKind::SameCode, price);
    offered.brand = brand;
    storeAsTyped(row, offered);
    // The qualifier is needed because the fetched variable dadosLine hides the function of that
    // name.
    QCOMPARE(::dadosLine(row), dadosLine);
}

void TestPriceMemoryCommands::offersSummary_data()
{
    QTest::addColumn<int>("offers");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("text");
    // Zero takes the plural, one the singular, and each of the two counts follows its own number.
    QTest::newRow("none") << 0 << 0 << "0 produtos com sugestão, 0 marcados";
    QTest::newRow("one each") << 1 << 1 << "1 produto com sugestão, 1 marcado";
    QTest::newRow("many") << 12 << 2 << "12 produtos com sugestão, 2 marcados";
}

void TestPriceMemoryCommands::offersSummary()
{
    QFETCH(int, offers);
    QFETCH(int, ticked);
    QFETCH(QString, text);
    // Without the qualifier the name would mean this test method and not the function under test.
    QCOMPARE(::offersSummary(offers, ticked), text);
}

void TestPriceMemoryCommands::applyStoresAsTyping()
{
    CommandFixture f;
    const QStringList before{CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000"),
                             CommandFixture::product(20, "CADERNO", "CAIXA", "3.000", "TILIBRA", "7.5000")};
    f.setProducts(before);
    // Taken as bytes and not as lines, since the backup is compared with the file exactly as it
    // was, line ends included.
    const QByteArray beforeBytes = f.medium.bytes(kDadosFile);
    // The comma in the brand can't be typed, so "bic, cristal" must arrive in the file as BIC
    // CRISTAL, and 12345 as 1.2345.
    rememberPen(f, 12345, QStringLiteral("bic, cristal"));
    f.prompter.expect(MessageKind::Information, QStringLiteral("1 preço aplicado."));
    ScriptedWindows windows;

    applyPreviousPrices(f.context(), windows);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(windows.shown, 1);
    QVERIFY(!windows.emptyShown);
    // Only the pen is in the memory, so the notebook gets no offer and its line must come through
    // unchanged.
    QCOMPARE(windows.offers.size(), 1);
    const PriceOffer& offer = windows.offers.front();
    QCOMPARE(offer.code, 10);
    QCOMPARE(offer.productRow, 0);
    QCOMPARE(offer.candidates.front().kindText(), QStringLiteral("mesmo código"));
    QVERIFY(offer.tickedAtStart());
    QCOMPARE(f.dadosLines(),
             (QStringList{CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "BIC CRISTAL", "1.2345"),
                          before.at(1)}));
    QCOMPARE(f.medium.bytes(kDadosBackupFile), beforeBytes);
    // The command loads the product tables for its own use and must leave them empty, as it found
    // them.
    QVERIFY(f.tablesEmpty());
    QVERIFY(!f.progress.visible());
}

void TestPriceMemoryCommands::cancelWritesNothing()
{
    CommandFixture f;
    const QByteArray before = f.medium.bytes(kDadosFile);
    rememberPen(f, 12345, QStringLiteral("BIC"));
    ScriptedWindows windows;
    windows.cancel = true;

    applyPreviousPrices(f.context(), windows);

    QCOMPARE(windows.offers.size(), 1);
    QCOMPARE(f.medium.bytes(kDadosFile), before);
    // The backup belongs to writing: a cancelled window must not make one, or it could replace an
    // earlier backup for no reason.
    QVERIFY(!f.medium.has(kDadosBackupFile));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(f.tablesEmpty());
}

// The column "written" tells whether dados.cot may differ afterwards. Only applying a ticked price
// does that; nothing ticked ends like a cancel, without a message.
void TestPriceMemoryCommands::unloadsOnEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("written");
    QTest::newRow("applied") << "apply" << true;
    QTest::newRow("cancelled") << "cancel" << false;
    QTest::newRow("nothing ticked") << "untick" << false;
    QTest::newRow("dados.bak not written") << "backup fails" << false;
    QTest::newRow("dados.cot not written") << "write fails" << false;
    QTest::newRow("memory unreadable") << "memory fails" << false;
}

void TestPriceMemoryCommands::unloadsOnEveryWayOut()
{
    QFETCH(QString, way);
    QFETCH(bool, written);
    CommandFixture f;
    const QByteArray before = f.medium.bytes(kDadosFile);
    // Not for the failing memory: recording would make the folder whose place the blocking file
    // takes below.
    if (way != QLatin1String("memory fails"))
        rememberPen(f, 20000, QStringLiteral("BIC"));
    ScriptedWindows windows;
    windows.cancel = way == QLatin1String("cancel");
    windows.untickAll = way == QLatin1String("untick");
    QString expectedBox;
    if (way == QLatin1String("backup fails") || way == QLatin1String("write fails")) {
        // The first write is dados.bak's, the second the new dados.cot's.
        f.medium.faults().failNth(Call::Write, way == QLatin1String("backup fails") ? 1 : 2, ENOSPC);
        // Built from the same error code that the medium is told to give, so the box is compared
        // with the program's own text for a full disk.
        expectedBox = IoError::fromErrno(ENOSPC).boxText();
    }
    if (way == QLatin1String("memory fails")) {
        // A file where the memory's folder should be: nothing can be read or made there.
        QFile blocker(QDir(f.dataHome.path()).filePath(QStringLiteral("cotacao")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // Opening the store directly, with the blocking file already in place, gives the text that
        // the command's box must show too.
        expectedBox = errorBoxOf([&] { PriceStore(f.dataHome.memoryPath()).open(); });
        QVERIFY(!expectedBox.isEmpty());
    }
    if (way == QLatin1String("apply"))
        f.prompter.expect(MessageKind::Information, QStringLiteral("1 preço aplicado."));

    // Catches the box of an error that leaves the command. For the ways without a failure
    // expectedBox is still empty, so this also checks that no error came out.
    const QString box = errorBoxOf([&] { applyPreviousPrices(f.context(), windows); });

    QCOMPARE(box, expectedBox);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // The point of the test: whichever way was taken, an error included, the tables are unloaded.
    QVERIFY(f.tablesEmpty());
    if (written)
        QVERIFY(f.medium.bytes(kDadosFile) != before);
    else
        QCOMPARE(f.medium.bytes(kDadosFile), before);
    // With "write fails" the backup has already been written when dados.cot fails, so finding one
    // there is no mistake.
    if (way != QLatin1String("apply") && way != QLatin1String("write fails"))
        QVERIFY(!f.medium.has(kDadosBackupFile));
}

void TestPriceMemoryCommands::convertsFirst()
{
    // A bid whose working file was never made: the buyer's list is converted as "Cotação Geral" would.
    CommandFixture f;
    // Both marks of a converted bid are taken away, the file and the flag, so the command has to
    // start from the buyer's list.
    QFile::remove(QDir(f.medium.path()).filePath(kDadosFile));
    f.state.cabecalho.produtos_ok = 0;
    rememberPen(f, 20000, QStringLiteral("BIC"));
    f.prompter.expect(MessageKind::Information, QStringLiteral("1 preço aplicado."));
    ScriptedWindows windows;

    applyPreviousPrices(f.context(), windows);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(windows.offers.size(), 1);
    // The conversion must also set the flag again, so the next command finds the bid converted.
    QCOMPARE(f.state.cabecalho.produtos_ok, 1);
    // Both products of the buyer's list are in the new file, the pen with the remembered price and
    // the notebook still without one.
    QCOMPARE(f.dadosLines(),
             (QStringList{CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "BIC", "2.0000"),
                          CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")}));
    QVERIFY(f.tablesEmpty());
}

void TestPriceMemoryCommands::emptyMemory()
{
    CommandFixture f;
    ScriptedWindows windows;
    windows.cancel = true;
    applyPreviousPrices(f.context(), windows);
    // The window opens even with nothing to offer, since its buttons are the way to fill the
    // memory.
    QCOMPARE(windows.shown, 1);
    QVERIFY(windows.emptyShown);
    QVERIFY(windows.offers.isEmpty());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(f.tablesEmpty());
}

void TestPriceMemoryCommands::damagedMemory()
{
    // A memory that is not a database: set aside, said once, and the window opens on a new one.
    CommandFixture f;
    // Nothing has used the memory in this test yet, so its folder has to be made before a file can
    // be laid there.
    QVERIFY(QDir().mkpath(QFileInfo(f.dataHome.memoryPath()).absolutePath()));
    QFile damaged(f.dataHome.memoryPath());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // A database file starts with a fixed signature, which a run of x does not have, so it can't
    // be opened as one.
    damaged.write(QByteArray(8192, 'x'));
    // Closed so that the bytes are on the disk before the command opens the file.
    damaged.close();
    ScriptedWindows windows;
    windows.cancel = true;

    applyPreviousPrices(f.context(), windows);

    const QStringList setAside = QFileInfo(f.dataHome.memoryPath())
                                     .absoluteDir()
                                     .entryList({QStringLiteral("precos.sqlite.danificado-*")}, QDir::Files);
    QCOMPARE(setAside.size(), 1);
    // Looked at afterwards instead of expected beforehand, because the message holds the new file
    // name, which is known only once the file has been set aside.
    QCOMPARE(f.prompter.shown().size(), 1);
    QCOMPARE(f.prompter.shown().front().kind, MessageKind::Information);
    QCOMPARE(f.prompter.shown().front().text, kPriceMemoryDamaged.arg(setAside.front()));
    QCOMPARE(windows.shown, 1);
    QVERIFY(windows.emptyShown);
    QVERIFY(f.tablesEmpty());
}

void TestPriceMemoryCommands::addBidFolder()
{
    CommandFixture f;
    // An older bid of another buyer in which the notebook was quoted.
    TempMedium older;
    older.copyFrom(f.medium.path());
    // The pen has no price here, so only the notebook is remembered, which is why the message says
    // 1 produto.
    older.putLines(kDadosFile, {CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000"),
                                CommandFixture::product(20, "CADERNO", "CAIXA", "3.000", "TILIBRA", "8.2500")});
    QTemporaryDir bare;
    ScriptedWindows windows;
    windows.cancel = true;
    bool refreshed = true;
    // Starts as the opposite of what is expected, so the check below fails if the window's part
    // never ran.
    bool refusedChanged = true;
    QList<PriceOffer> afterAdding;
    // Three presses of the button: a folder without dados.cot is refused with an error, a real bid
    // is added, and an empty path stands for a cancelled chooser, which gives no message.
    windows.whileShown = [&](PriceMemorySession& session) {
        windows.bidFolder = bare.path();
        refusedChanged = session.addBid();
        windows.bidFolder = older.path();
        refreshed = session.addBid();
        afterAdding = session.offers();
        windows.bidFolder.clear();
        QVERIFY(!session.addBid()); // the chooser cancelled
    };
    f.prompter.expect(
        MessageKind::Error,
        QStringLiteral("A pasta %1 não tem o arquivo dados.cot.").arg(QDir::toNativeSeparators(bare.path())));
    f.prompter.expect(MessageKind::Information, QStringLiteral("Licitação adicionada: processo 00120/15, 1 produto."));

    applyPreviousPrices(f.context(), windows);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // Still true after the bid was added, because it was noted when the window opened.
    QVERIFY(windows.emptyShown);
    QVERIFY(!refusedChanged);
    QVERIFY(refreshed);
    QCOMPARE(afterAdding.size(), 1);
    QCOMPARE(afterAdding.front().code, 20);
    // The price 8.2500 of the older bid, in ten-thousandths.
    QCOMPARE(afterAdding.front().candidates.front().price, TenThousandths(82500));
    QCOMPARE(afterAdding.front().candidates.front().brand, QStringLiteral("TILIBRA"));
    QVERIFY(f.tablesEmpty());
}

void TestPriceMemoryCommands::importPriceList()
{
    CommandFixture f;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tabela.csv"));
    {
        // The inner block closes the file, so the whole list is on the disk before the command
        // reads it.
        QFile list(path);
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The notebook's row is good; "abc" is no price, so the second row is the error in the
        // summary. Such a row does not keep the good one from being stored.
        list.write(
            QStringLiteral("PRODUTO;UNIDADE;PREÇO;MARCA\r\nCADERNO;CAIXA;5,40;Tilibra\r\nLÁPIS;UN;abc;\r\n").toUtf8());
    }
    ScriptedWindows windows;
    windows.cancel = true;
    windows.priceListFile = path;
    QList<bool> changed;
    QList<qsizetype> offers;
    // The same file is imported twice, first refused at the summary and then accepted. Each time
    // the answer and the number of offers are noted: false with 0 offers, then true with 1.
    windows.whileShown = [&](PriceMemorySession& session) {
        windows.storeList = false; // the summary cancelled: nothing stored
        changed << session.importPriceList();
        offers << session.offers().size();
        windows.storeList = true;
        changed << session.importPriceList();
        offers << session.offers().size();
    };

    applyPreviousPrices(f.context(), windows);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(windows.reviewed, QStringLiteral("1 produto lido, 1 linha com erro"));
    QCOMPARE(changed, (QList<bool>{false, true}));
    QCOMPARE(offers, (QList<qsizetype>{0, 1}));
    // A store opened afresh shows that the list reached the file and not only the session.
    PriceStore store(f.dataHome.memoryPath());
    QCOMPARE(store.priceList().entries, 1);
}

// Each test starts with one bid and one price list entry; the last two columns tell what is left
// of each. Forgetting one kind must leave the other, and a cancelled question must leave both.
void TestPriceMemoryCommands::forget_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("bidsLeft");
    QTest::addColumn<int>("listLeft");
    const int ok = int(MessageAnswer::Ok);
    const int cancel = int(MessageAnswer::Cancel);
    const QString bid = QStringLiteral("Esquecer os preços da licitação processo 001/2026?");
    QTest::newRow("a bid") << int(ForgetTarget::Kind::Bid) << bid << ok << 0 << 1;
    QTest::newRow("a bid, cancelled") << int(ForgetTarget::Kind::Bid) << bid << cancel << 1 << 1;
    QTest::newRow("the price list") << int(ForgetTarget::Kind::PriceList) << "Esquecer a tabela de preços?" << ok << 1
                                    << 0;
    QTest::newRow("everything") << int(ForgetTarget::Kind::Everything)
                                << "Esquecer todo o histórico de preços, com as licitações e a tabela de preços?" << ok
                                << 0 << 0;
}

void TestPriceMemoryCommands::forget()
{
    QFETCH(int, kind);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(int, bidsLeft);
    QFETCH(int, listLeft);
    CommandFixture f;
    rememberPen(f, 20000, QStringLiteral("BIC"));
    {
        PriceStore store(f.dataHome.memoryPath());
        // The stapler matches no product of the sample bid, so the list never adds an offer and
        // the offers depend on the bid alone.
        store.replacePriceList(
            {{QStringLiteral("X1"), QStringLiteral("GRAMPEADOR"), QStringLiteral("UN"), {}, 990, {}}});
    }
    ScriptedWindows windows;
    windows.cancel = true;
    bool changed = false;
    // A value that no count can have, so a window that was never shown does not pass for one
    // without offers.
    qsizetype offersAfter = -1;
    windows.whileShown = [&](PriceMemorySession& session) {
        // This first ask also fills bidsOffered, from which the target below takes the id, so it
        // has to come before the second.
        QVERIFY(!session.forget()); // nothing chosen
        // The bid to forget is one the window was offered.
        QCOMPARE(windows.bidsOffered.size(), 1);
        windows.forgetTarget =
            ForgetTarget{ForgetTarget::Kind(kind), windows.bidsOffered.front().id, QStringLiteral("processo 001/2026")};
        changed = session.forget();
        offersAfter = session.offers().size();
    };
    // Only one question is expected although forget() is called twice: with nothing chosen there
    // is nothing to confirm.
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, question, MessageAnswer(answer));

    applyPreviousPrices(f.context(), windows);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(changed, answer == int(MessageAnswer::Ok));
    QCOMPARE(offersAfter, qsizetype(bidsLeft)); // the pen's offer comes from the bid alone
    PriceStore store(f.dataHome.memoryPath());
    QCOMPARE(store.bids().size(), bidsLeft);
    QCOMPARE(store.priceList().entries, listLeft);
}

void TestPriceMemoryCommands::finalProposalRecorded()
{
    CommandFixture f;
    // The notebook has no price, so of the two products only the pen may reach the memory, which
    // is the single entry checked below.
    f.setProducts({CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                   CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")});
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kConfirmaProposta, MessageAnswer::Ok);

    issueFinalProposal(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.reports.jobs().size(), 1);
    PriceStore store(f.dataHome.memoryPath());
    const QList<StoredBid> bids = store.bids();
    QCOMPARE(bids.size(), 1);
    QCOMPARE(bids.front().header.buyer, kBuyer);
    // The process comes from the header of the sample bid, and the buyer must be the one that
    // rememberPen records for.
    QCOMPARE(bids.front().header.process, QStringLiteral("00120/15"));
    QCOMPARE(bids.front().entries, 1);
    QVERIFY(f.tablesEmpty());
}

void TestPriceMemoryCommands::finalProposalWithFailingMemory()
{
    CommandFixture f;
    f.setProducts({CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000")});
    // A file where the memory's folder should be.
    QFile blocker(QDir(f.dataHome.path()).filePath(QStringLiteral("cotacao")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Learned by opening the store the same way, so the message can be compared with the very
    // reason the command meets.
    const QString reason = errorBoxOf([&] { PriceStore(f.dataHome.memoryPath()).open(); });
    QVERIFY(!reason.isEmpty());
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kConfirmaProposta, MessageAnswer::Ok);
    // The failure is shown as a message after the question, not thrown out of the command, which
    // has to go on to its end.
    f.prompter.expect(MessageKind::Error, kHistoryNotUpdated.arg(reason));

    issueFinalProposal(f.context(), f.run());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // The proposal stands, printed.
    QCOMPARE(f.medium.bytes(kReginFile), QByteArray("10,1.5000,\"ALFA\",250\r\n"));
    QCOMPARE(f.reports.jobs().size(), 1);
    QVERIFY(f.tablesEmpty());
}

QTEST_GUILESS_MAIN(TestPriceMemoryCommands)
#include "tst_pricememorycommands.moc"
