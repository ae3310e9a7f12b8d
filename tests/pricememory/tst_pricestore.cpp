/*
 * Tests the PriceStore as a file on disk: what it records, replaces and forgets, and how it
 * behaves when the file is damaged, newer, read-only, out of space, shared or cut off by a kill.
 * Most tests work through a temporary store and look at the result through its methods or by SQL;
 * disk trouble is staged on small mounted file systems. For the tests with more than one process,
 * the program starts itself again with "--helper", and main then sends it to runHelper instead of
 * the tests. Those tests lean on the brand: all lines of an issue carry the same one, so two
 * brands in a bid would reveal a mixture.
 */
#include "pricememory/PriceStore.h"
#include "pricememory/PriceStoreError.h"
#include "pricememory/PriceStoreSchema.h"
#include "pricememory/SqliteDatabase.h"
#include "support/MemoryFixtures.h"
#include "support/ScratchMount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

const QString kBuyer = QStringLiteral("PREFEITURA MUNICIPAL DE SERRA DOS MANACAS");

// The test program runs again as a second window of the program would: it records and exits.
int runHelper(const QStringList& arguments)
{
    // The arguments begin after "--helper": first the mode, then the path. The exit code is 0 when
    // everything was recorded, 2 when the store threw, with its text on stderr, and 1 for an
    // unknown mode.
    const QString mode = arguments.value(0);
    PriceStore store(arguments.value(1));
    try {
        if (mode == QLatin1String("record")) {
            // record PATH PREFIX BIDS PRODUCTS
            const QString prefix = arguments.value(2);
            // The number appended to the prefix makes each process name new, so the bids add up
            // instead of replacing one another.
            for (int i = 0; i < arguments.value(3).toInt(); ++i)
                store.recordBid(bidHeader(kBuyer, prefix + QString::number(i)),
                                numberedProducts(arguments.value(4).toInt(), prefix));
            return 0;
        }
        if (mode == QLatin1String("again")) {
            // again PATH PRODUCTS: the same bid over and over, each issue branded by its round.
            for (int round = 1;; ++round) {
                store.recordBid(bidHeader(kBuyer, QStringLiteral("001/2026")),
                                numberedProducts(arguments.value(2).toInt(), QStringLiteral("R%1").arg(round)));
                // Printed only after recordBid has returned, so whoever reads the line knows that
                // at least one issue is stored whole.
                std::printf("%d\n", round);
                // Output to a pipe is buffered in blocks; without the flush the waiting test would
                // not see the line in time.
                std::fflush(stdout);
            }
        }
    } catch (const PriceStoreError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 2;
    }
    return 1;
}

#ifndef Q_OS_WIN
mode_t modeOf(const QString& path)
{
    struct stat info;
    // The mask keeps the permission bits and drops the file type. A path that cannot be read gives
    // 0, which equals none of the expected modes.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}
#endif

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed check here marks the test as failed but returns only from this helper; the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A SQLite file made by someone else, with the statements given.
void writeForeignDatabase(const QString& path, const char* sql)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SqliteDatabase db;
    db.open(path);
    db.exec(sql);
}

QStringList setAsideCopies(const QString& folder)
{
    // AllEntries takes in folders, since a folder found in place of the file is set aside too.
    return QDir(folder).entryList({QStringLiteral("precos.sqlite.danificado-*")}, QDir::AllEntries | QDir::System);
}

} // namespace

class TestPriceStore : public QObject
{
    Q_OBJECT

private slots:
    void recordsListsAndReplacesBids();
    void forgetting_data();
    void forgetting();
    void priceListReplacesTheLastOne();
    void fileModes();
    void damagedMemoryIsSetAside_data();
    void damagedMemoryIsSetAside();
    void damageFoundAfterOpening();
    void newerVersionIsKept();
    void readOnlyHome();
    void readOnlyMemory();
    void fullDisk();
    void twoProcessesRecordAtOnce();
    void killedWhileRecording();
    void indexHoldsTheTexts_data();
    void indexHoldsTheTexts();
};

void TestPriceStore::recordsListsAndReplacesBids()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    QVERIFY(store.isEmpty());
    const qint64 first = store.recordBid(bidHeader(kBuyer, QStringLiteral("045/2026"), QDate(2026, 3, 1)),
                                         numberedProducts(3, QStringLiteral("ACME")));
    store.recordBid(bidHeader(QStringLiteral("CAMARA MUNICIPAL"), QStringLiteral("007/2026"), QDate(2026, 5, 2)),
                    numberedProducts(2, QStringLiteral("ACME")));
    QVERIFY(!store.isEmpty());

    QList<StoredBid> bids = store.bids();
    QCOMPARE(bids.size(), 2);
    // The newest bid is listed first: the one of May before the one of March.
    QCOMPARE(bids.at(0).header.process, QStringLiteral("007/2026"));
    QCOMPARE(bids.at(0).header.date, QDate(2026, 5, 2));
    QCOMPARE(bids.at(0).entries, 2);
    QCOMPARE(bids.at(1).id, first);
    QCOMPARE(bids.at(1).header.buyer, kBuyer);
    QCOMPARE(bids.at(1).entries, 3);

    // The same buyer and process issued again: its prices replace the first issue's.
    const qint64 again = store.recordBid(bidHeader(kBuyer + QLatin1Char(' '), QStringLiteral(" 045/2026")),
                                         numberedProducts(5, QStringLiteral("OUTRA")));
    // A reissue gets an id of its own, so an id kept from the first issue no longer names the bid.
    QVERIFY(again != first);
    bids = store.bids();
    QCOMPARE(bids.size(), 2);
    QCOMPARE(bidContents(store, kBuyer, QStringLiteral("045/2026")).entries, 5);
    // One brand shows that none of the three ACME lines survived beside the five new ones.
    QCOMPARE(bidContents(store, kBuyer, QStringLiteral("045/2026")).brands, 1);
    // Products 1 and 2 are the same texts in both bids: kept once.
    QCOMPARE(rowCount(store, "product_texts"), 5);
}

void TestPriceStore::forgetting_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("bidsLeft");
    QTest::addColumn<int>("listLeft");
    QTest::addColumn<int>("textsLeft");

    // Bid A has products 1-3, bid B products 1-2, the list one text of its own.
    QTest::newRow("one bid") << "bid A" << 1 << 1 << 3;
    // All texts of bid B are also used by bid A, so none of the 4 may go.
    QTest::newRow("the other bid") << "bid B" << 1 << 1 << 4;
    QTest::newRow("the price list") << "list" << 2 << 0 << 3;
    QTest::newRow("everything") << "everything" << 0 << 0 << 0;
}

void TestPriceStore::forgetting()
{
    QFETCH(QString, what);
    QFETCH(int, bidsLeft);
    QFETCH(int, listLeft);
    QFETCH(int, textsLeft);

    TempPriceStore temp;
    PriceStore& store = temp.store();
    const qint64 a = store.recordBid(bidHeader(kBuyer, QStringLiteral("A")), numberedProducts(3, QStringLiteral("X")));
    // Products 1 and 2 have the same texts as in bid A, so this bid adds lines but no texts.
    const qint64 b = store.recordBid(bidHeader(kBuyer, QStringLiteral("B")), numberedProducts(2, QStringLiteral("X")));
    store.replacePriceList(
        {{QStringLiteral("77"), QStringLiteral("CANETA AZUL"), {}, {}, 15000, QStringLiteral("BIC")}});
    // Three texts from the bids and one from the list.
    QCOMPARE(rowCount(store, "product_texts"), 4);

    if (what == QLatin1String("bid A"))
        store.forgetBid(a);
    else if (what == QLatin1String("bid B"))
        store.forgetBid(b);
    else if (what == QLatin1String("list"))
        store.forgetPriceList();
    else
        store.forgetEverything();

    QCOMPARE(store.bids().size(), bidsLeft);
    QCOMPARE(store.priceList().entries, listLeft);
    // The import time is valid only while there is a list.
    QCOMPARE(store.priceList().importedAt.isValid(), listLeft > 0);
    QCOMPARE(rowCount(store, "product_texts"), textsLeft);
    // The full-text index follows the texts it reads from.
    int indexed = 0;
    store.read([&](SqliteDatabase& db) {
        // Each text holds one of the two words, so the count equals the number of texts. A text
        // dropped from the table but left in the index would make it too high.
        indexed = int(db.integer("SELECT count(*) FROM text_index WHERE text_index MATCH 'PRODUTO OR CANETA'"));
    });
    QCOMPARE(indexed, textsLeft);
    QCOMPARE(store.isEmpty(), bidsLeft == 0 && listLeft == 0);
}

void TestPriceStore::priceListReplacesTheLastOne()
{
    TempPriceStore temp;
    PriceStore& store = temp.store();
    const QDateTime first(QDate(2026, 1, 5), QTime(9, 30));
    // The import time is passed in, so it can be compared exactly instead of with the clock.
    store.replacePriceList(
        {{{}, QStringLiteral("CANETA AZUL"), {}, {}, 15000, {}}, {{}, QStringLiteral("LAPIS PRETO"), {}, {}, 5000, {}}},
        first);
    QCOMPARE(store.priceList().entries, 2);
    QCOMPARE(store.priceList().importedAt, first);
    const QDateTime second(QDate(2026, 2, 7), QTime(10, 0));
    store.replacePriceList({{{}, QStringLiteral("BORRACHA"), {}, {}, 2500, {}}}, second);
    QCOMPARE(store.priceList().entries, 1);
    QCOMPARE(store.priceList().importedAt, second);
    // The two texts of the first list were used nowhere else, so they go when it is replaced, and
    // only BORRACHA is left.
    QCOMPARE(rowCount(store, "product_texts"), 1);
}

void TestPriceStore::fileModes()
{
#ifdef Q_OS_WIN
    QSKIP("Windows files have no POSIX modes: the user's own data folder is closed to others");
#else
    TempPriceStore temp;
    // A folder and a file left open to others by an earlier program are closed to them.
    QVERIFY(QDir().mkpath(temp.folder()));
    // Mode 0755 lets others list the folder. It exists before the store opens, so setting the mode
    // only on folders the store creates would not pass.
    QVERIFY(::chmod(QFile::encodeName(temp.folder()).constData(), 0755) == 0);
    PriceStore& store = temp.store();
    store.recordBid(bidHeader(kBuyer, QStringLiteral("1")), numberedProducts(2, QStringLiteral("X")));
    QCOMPARE(modeOf(temp.folder()), mode_t(0700));
    QCOMPARE(modeOf(temp.path()), mode_t(0600));
    // SQLite keeps these two files beside the database while it is open in WAL mode. Recent prices
    // may stand in the -wal file alone, so its mode matters as much as that of the main file.
    QVERIFY(QFile::exists(temp.path() + QStringLiteral("-wal")));
    QCOMPARE(modeOf(temp.path() + QStringLiteral("-wal")), mode_t(0600));
    QCOMPARE(modeOf(temp.path() + QStringLiteral("-shm")), mode_t(0600));

    store.close();
    // The file is opened to others between two openings, so opening an existing memory must set
    // its mode again.
    QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 0644) == 0);
    store.open();
    QCOMPARE(modeOf(temp.path()), mode_t(0600));
#endif
}

void TestPriceStore::damagedMemoryIsSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("another program's database") << "foreign";
    // The version number alone is not enough for a file to be accepted; the tables must be there
    // too.
    QTest::newRow("our version without our tables") << "no tables";
}

void TestPriceStore::damagedMemoryIsSetAside()
{
    QFETCH(QString, kind);
    TempPriceStore temp;
    QByteArray original;
    if (kind == QLatin1String("garbage")) {
        // Eight thousand letters without the header that SQLite expects at the start of a file.
        original = QByteArray(8192, 'x');
        writeFile(temp.path(), original);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(temp.path()));
    } else if (kind == QLatin1String("foreign")) {
        writeForeignDatabase(temp.path(), "CREATE TABLE agenda (nome TEXT); INSERT INTO agenda VALUES ('x');");
    } else {
        writeForeignDatabase(temp.path(), "PRAGMA user_version = 1");
    }
    // For the two SQLite files the bytes are taken after writing and before the store opens them.
    // A folder has no bytes to compare.
    if (original.isEmpty() && kind != QLatin1String("folder"))
        original = fileBytes(temp.path());

    PriceStore& store = temp.store();
    store.open();
    const QStringList copies = setAsideCopies(temp.folder());
    QCOMPARE(copies.size(), 1);
    // The copy is named by eight digits of date and six of time, with nothing after them.
    QVERIFY2(QRegularExpression(QStringLiteral("^precos\\.sqlite\\.danificado-\\d{8}-\\d{6}$"))
                 .match(copies.front())
                 .hasMatch(),
             qPrintable(copies.front()));
    if (kind != QLatin1String("folder"))
        QCOMPARE(fileBytes(QDir(temp.folder()).filePath(copies.front())), original);
    QCOMPARE(store.takeDamagedNotice(),
             QStringLiteral("O histórico de preços estava danificado e foi guardado como %1. Um novo histórico foi "
                            "iniciado.")
                 .arg(copies.front()));
    // The notice is handed out once; taking it clears it, so the user is not told twice.
    QCOMPARE(store.takeDamagedNotice(), QString());

    // The new memory works at once.
    store.recordBid(bidHeader(kBuyer, QStringLiteral("1")), numberedProducts(2, QStringLiteral("X")));
    QCOMPARE(store.bids().size(), 1);
}

void TestPriceStore::damageFoundAfterOpening()
{
    TempPriceStore temp;
    {
        PriceStore writer(temp.path());
        for (int i = 0; i < 5; ++i)
            writer.recordBid(bidHeader(kBuyer, QString::number(i)), numberedProducts(400, QStringLiteral("X")));
    }
    // Pages past the first overwritten: the file opens and reads its schema, then fails on a bid.
    QByteArray bytes = fileBytes(temp.path());
    // Makes sure that there are many pages after the first; in a tiny file the overwriting below
    // would hit little or nothing.
    QVERIFY(bytes.size() > 64 * 1024);
    // The first 4096 bytes stay, and the rest is replaced by as many bytes, so the file keeps its
    // size.
    bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\x5a'));
    writeFile(temp.path(), bytes);

    PriceStore& store = temp.store();
    // The damage is met in the middle of a call. The store must set the file aside, start anew and
    // answer with an empty list, not throw.
    QVERIFY(store.bids().isEmpty());
    QCOMPARE(setAsideCopies(temp.folder()).size(), 1);
    QVERIFY(!store.takeDamagedNotice().isEmpty());
    QVERIFY(store.isEmpty());
}

void TestPriceStore::newerVersionIsKept()
{
    TempPriceStore temp;
    // Any version above the latest known one will do; 99 leaves room for the schema to grow.
    writeForeignDatabase(temp.path(), "PRAGMA user_version = 99");
    try {
        temp.store().open();
        // Reached only if open() does not throw; it ends the test as failed.
        QFAIL("a memory of a later version was opened");
    } catch (const PriceStoreError& error) {
        QCOMPARE(error.kind(), PriceStoreError::Kind::NewerVersion);
        QCOMPARE(error.text(), kPriceMemoryNewer);
    }
    // The file is sound and belongs to a newer program, so it must stay under its own name.
    // Setting it aside would take the history away from that program.
    QVERIFY(setAsideCopies(temp.folder()).isEmpty());
    QVERIFY(QFileInfo(temp.path()).isFile());
}

void TestPriceStore::readOnlyHome()
{
    ScratchMount home(ScratchMount::Kind::Tmpfs, QStringLiteral("1m"));
    if (!home.mounted())
        QSKIP(qPrintable(home.skipReason()));
    // Made read-only while still empty, so already the creation of the folder must fail and be
    // reported.
    QVERIFY(home.remountReadOnly());
    const QString folder = home.path() + QStringLiteral("/.local/share/cotacao");
    // The constructor stands outside the try, so it must not touch the disk; the failure belongs
    // to the first use.
    PriceStore store(folder + QStringLiteral("/precos.sqlite"));
    try {
        store.recordBid(bidHeader(kBuyer, QStringLiteral("1")), numberedProducts(2, QStringLiteral("X")));
        QFAIL("a memory was written on a read-only disk");
    } catch (const PriceStoreError& error) {
        QCOMPARE(error.kind(), PriceStoreError::Kind::NotWritable);
        // The message names the folder, not the file, followed by the system's own reason.
        QCOMPARE(
            error.text(),
            QStringLiteral("O histórico de preços não pode ser gravado em %1: %2.").arg(folder, readOnlyDiskReason()));
    }
}

void TestPriceStore::readOnlyMemory()
{
    ScratchMount home(ScratchMount::Kind::Tmpfs, QStringLiteral("4m"));
    if (!home.mounted())
        QSKIP(qPrintable(home.skipReason()));
    const QString path = home.path() + QStringLiteral("/cotacao/precos.sqlite");
    {
        PriceStore writer(path);
        writer.recordBid(bidHeader(kBuyer, QStringLiteral("1")), numberedProducts(20, QStringLiteral("X")));
    }
    const QByteArray before = fileBytes(path);
    QVERIFY(home.remountReadOnly());
    PriceStore store(path);
    try {
        store.recordBid(bidHeader(kBuyer, QStringLiteral("2")), numberedProducts(2, QStringLiteral("X")));
        QFAIL("a memory was written on a read-only disk");
    } catch (const PriceStoreError& error) {
        // Only the kind is checked: here the memory exists, and the trouble lies in writing to it.
        QCOMPARE(error.kind(), PriceStoreError::Kind::NotWritable);
    }
    // A memory that cannot be written is not taken for a damaged one.
    QVERIFY(setAsideCopies(QFileInfo(path).absolutePath()).isEmpty());
    // The failed attempt must not change a single byte of the file.
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(store.takeDamagedNotice(), QString());
}

void TestPriceStore::fullDisk()
{
    ScratchMount home(ScratchMount::Kind::Tmpfs, QStringLiteral("2m"));
    if (!home.mounted())
        QSKIP(qPrintable(home.skipReason()));
    const QString path = home.path() + QStringLiteral("/cotacao/precos.sqlite");
    PriceStore store(path);
    // Recorded while there is room, so there is something the failed recording could spoil.
    store.recordBid(bidHeader(kBuyer, QStringLiteral("1")), numberedProducts(50, QStringLiteral("X")));
    QVERIFY(home.fill(QStringLiteral("filler")) > 0);
    try {
        // 3000 products need far more room than the filled mount has left, so the write fails
        // inside the transaction.
        store.recordBid(bidHeader(kBuyer, QStringLiteral("2")), numberedProducts(3000, QStringLiteral("Y")));
        QFAIL("a bid was recorded on a full disk");
    } catch (const PriceStoreError& error) {
        QCOMPARE(error.kind(), PriceStoreError::Kind::NoSpace);
        QCOMPARE(error.text(), QStringLiteral("Não há espaço em disco para gravar o histórico de preços."));
    }
    // Closed before room is made again, so the checks below see what is on the disk and not what
    // this store holds in memory.
    store.close();
    QVERIFY(QFile::remove(home.path() + QStringLiteral("/filler")));

    // A fresh store must find the first bid whole, with its 50 lines, nothing of the second, and
    // no sign of damage: a full disk is not a broken file.
    PriceStore reopened(path);
    QCOMPARE(reopened.bids().size(), 1);
    QCOMPARE(bidContents(reopened, kBuyer, QStringLiteral("1")).entries, 50);
    QCOMPARE(reopened.takeDamagedNotice(), QString());
}

void TestPriceStore::twoProcessesRecordAtOnce()
{
    TempPriceStore temp;
    // Both start on a memory that does not exist yet: creating it is part of the race.
    QProcess first;
    QProcess second;
    const QString program = QCoreApplication::applicationFilePath();
    // Ten bids of 500 products, A0 to A9, with the brand A; the other process does the same with
    // B.
    first.start(program, {QStringLiteral("--helper"), QStringLiteral("record"), temp.path(), QStringLiteral("A"),
                          QStringLiteral("10"), QStringLiteral("500")});
    second.start(program, {QStringLiteral("--helper"), QStringLiteral("record"), temp.path(), QStringLiteral("B"),
                           QStringLiteral("10"), QStringLiteral("500")});
    QVERIFY(first.waitForFinished(120000));
    // Both must finish before either exit code is read. The long limit leaves time for one process
    // to wait while the other writes.
    QVERIFY(second.waitForFinished(120000));
    // An error such as a database locked for too long would end the helper with 2.
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    // Two processes with ten bids each; a lost bid or a memory created twice would give fewer.
    QCOMPARE(temp.store().bids().size(), 20);
    for (const QString& prefix : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int i = 0; i < 10; ++i) {
            const BidContents contents = bidContents(temp.store(), kBuyer, prefix + QString::number(i));
            QCOMPARE(contents.entries, 500);
            QCOMPARE(contents.brands, 1);
        }
    }
}

void TestPriceStore::indexHoldsTheTexts_data()
{
    QTest::addColumn<bool>("firstVersionFile");
    QTest::newRow("new file") << false;
    QTest::newRow("file of the first version") << true;
}

// The index is fed once for each text, by the code on a new file and by the code alone once a file
// of the first version, whose trigger also fed it, is brought up to date: a text indexed twice or
// not at all fails the index's own check against the texts.
void TestPriceStore::indexHoldsTheTexts()
{
    QFETCH(bool, firstVersionFile);
    TempPriceStore temp;
    PriceStore& store = temp.store();
    store.recordBid(bidHeader(kBuyer, QStringLiteral("001/2026")), numberedProducts(30, QStringLiteral("ACME")));
    if (firstVersionFile) {
        // Closed so that the next opening meets the changed file and has to bring it up to date.
        store.close();
        SqliteDatabase db;
        db.open(temp.path());
        // Puts back the trigger and the version number, which turns the current file into one of
        // the first version. The 30 texts already stored are indexed once and must stay so.
        db.exec("CREATE TRIGGER product_texts_indexed AFTER INSERT ON product_texts BEGIN "
                "INSERT INTO text_index (rowid, normalized) VALUES (new.id, new.normalized); END; "
                "PRAGMA user_version = 1;");
    }
    // The first 30 texts are known already, so only ten are new. If the trigger outlived the
    // update, these ten would be indexed twice, by the trigger and by the code.
    store.recordBid(bidHeader(kBuyer, QStringLiteral("002/2026")), numberedProducts(40, QStringLiteral("ACME")));
    store.replacePriceList({{QStringLiteral("7"), QStringLiteral("GRAMPEADOR DE MESA"), QStringLiteral("UN"),
                             QStringLiteral("PARA 25 FOLHAS"), 2990, QStringLiteral("ACME")}});
    const qint64 third = store.recordBid(bidHeader(kBuyer, QStringLiteral("003/2026")),
                                         numberedProducts(50, QStringLiteral("OUTRA"), 999));
    // Ten texts, 41 to 50, were used by this bid alone and must leave the table and the index
    // together.
    store.forgetBid(third);
    int version = 0;
    int indexed = 0;
    store.read([&](SqliteDatabase& db) {
        // With rank 1 the check of FTS5 also compares the index with the table its texts come
        // from, and the statement fails when they differ.
        db.exec("INSERT INTO text_index (text_index, rank) VALUES ('integrity-check', 1)");
        version = int(db.integer("PRAGMA user_version"));
        indexed = int(db.integer("SELECT count(*) FROM text_index WHERE text_index MATCH '\"GRAMPEADOR\"'"));
    });
    QCOMPARE(version, PriceStoreSchema::latestVersion());
    QCOMPARE(indexed, 1);
    // 40 texts from the two bids left and one from the price list.
    QCOMPARE(rowCount(store, "product_texts"), 41);
}

void TestPriceStore::killedWhileRecording()
{
    TempPriceStore temp;
    // Large enough for an issue to take a while, so that the kill is likely to fall inside one.
    constexpr int products = 20000;
    // All rounds use the same file, so the second and third start from a memory that a killed
    // process left behind.
    for (int round = 0; round < 3; ++round) {
        QProcess recorder;
        recorder.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--helper"), QStringLiteral("again"), temp.path(), QString::number(products)});
        // Killed some time into an issue after the first: while its transaction is open or writing.
        QVERIFY(recorder.waitForReadyRead(60000));
        // A random wait of 20 to 399 milliseconds, so the kill lands at different points of the
        // recording.
        QTest::qWait(int(QRandomGenerator::global()->bounded(20, 400)));
#ifdef Q_OS_WIN
        // TerminateProcess: as abrupt as SIGKILL.
        recorder.kill();
#else
        // SIGKILL cannot be caught, so no destructor or rollback runs in the helper.
        QVERIFY(::kill(pid_t(recorder.processId()), SIGKILL) == 0);
#endif
        // The system releases the locks of a process when it ends; opening the store earlier could
        // run into them.
        QVERIFY(recorder.waitForFinished(10000));

        PriceStore store(temp.path());
        const BidContents contents = bidContents(store, kBuyer, QStringLiteral("001/2026"));
        // Which round survives is open, but it must be a whole one: all 20000 lines, of a single
        // brand. Lines from two rounds would show as two brands.
        QCOMPARE(contents.entries, products);
        QCOMPARE(contents.brands, 1);
        QCOMPARE(store.bids().size(), 1);
        // The -wal file left by the kill is ordinary recovery work for SQLite and must not be
        // taken for damage.
        QCOMPARE(store.takeDamagedNotice(), QString());
    }
}

int main(int argc, char** argv)
{
    // Created before the branch because both roles need it: the helper for its arguments, the
    // tests for the path of the program they start again.
    QCoreApplication app(argc, argv);
    // Must come before QTest sees the arguments, as it would reject "--helper" as an unknown
    // option. mid(2) drops the program's name and the flag, so the helper's mode becomes argument
    // 0.
    if (argc > 1 && QByteArray(argv[1]) == "--helper")
        return runHelper(app.arguments().mid(2));
    TestPriceStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pricestore.moc"
