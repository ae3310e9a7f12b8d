// The commands that open and leave the product view, search for a product and start the quotation
// over, run on a medium without any window: the tables they leave, the files they write, and the
// order of their boxes and of the window's own steps.
#include "support/CommandFixture.h"
#include "support/ErrorBox.h"

#include "commands/ProductCommands.h"
#include "common/CommandError.h"
#include "products/PriceJournal.h"
#include "products/ProductConversion.h"
#include "products/ProductPhases.h"
#include "products/WorkingFile.h"

#include <QTest>

#include <cerrno>

using Call = FaultyCalls::Call;

// Every test builds its own CommandFixture, so no medium, table or queued answer passes from one
// case to the next. The pattern is the same throughout: the boxes a command should show are queued
// on the prompter in their order, the command runs on f.context(), and prompter.done() then tells
// whether that script was followed. Faults are planted on the medium to make one chosen read or
// write fail. The callbacks handed to the commands stand for the window's own steps, and the flags
// they set show whether and when those steps ran.
class TestProductCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot ending in _data with the slot of the same name and runs the latter
    // once per row, so the two must be renamed together.
    void openProductView_data();
    void openProductView();
    void openProductViewConvertsFirst();
    void openProductViewFailedLoad();
    void closeProductView_data();
    void closeProductView();
    void findProduct_data();
    void findProduct();
    void findProductFailedReload();
    void restartQuotation_data();
    void restartQuotation();
    void journalHoldsWhatTheViewMovedOnFrom();
    void journalRecovery_data();
    void journalRecovery();
    void journalThatCannotBeWritten();
};

// The column opens drives both sides of the test: it is the expected return value, and when false
// it also queues the kNoProducts box.
void TestProductCommands::openProductView_data()
{
    QTest::addColumn<QStringList>("dados");
    QTest::addColumn<bool>("opens");

    QTest::newRow("two products") << QStringList{CommandFixture::product(10, "CANETA", "UNIDADE", "1.000"),
                                                 CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")}
                                  << true;
    QTest::newRow("no products") << QStringList() << false;
}

void TestProductCommands::openProductView()
{
    QFETCH(QStringList, dados);
    QFETCH(bool, opens);
    CommandFixture f;
    f.setProducts(dados);
    // Starting on row 1 means the 0 checked after the call has to come from the command's own
    // reset.
    f.state.prod_sel = 1;
    if (!opens)
        f.prompter.expect(MessageKind::Information, kNoProducts);

    // The window hides its help once the tables are in and before any box comes up.
    int boxesBeforeLoaded = -1;
    // The callback notes how many boxes had been shown when it ran. It must give 0 in both rows,
    // so even an empty list runs the callback first and shows kNoProducts afterwards; a value
    // still at -1 would mean it never ran.
    const bool opened = ::openProductView(f.context(), [&] { boxesBeforeLoaded = int(f.prompter.shown().size()); });

    QCOMPARE(opened, opens);
    QCOMPARE(boxesBeforeLoaded, 0);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.state.prod_sel, 0);
    QCOMPARE(f.state.prod_atual, 0);
    // An empty list leaves nothing loaded, while a successful opening keeps the tables for the
    // view to work on.
    QCOMPARE(f.tablesEmpty(), !opens);
    if (opens)
        QCOMPARE(f.state.mat_prod.at(1).nome.toString().trimmed(), QStringLiteral("CADERNO"));
}

// With the working file gone, opening has to build it before loading. The caption proves that the
// conversion ran, and the two lines and qt_prod prove that its result was both written and loaded.
void TestProductCommands::openProductViewConvertsFirst()
{
    CommandFixture f;
    // Without this check the removal below could do nothing unnoticed, should the fixture put the
    // file under another name.
    QVERIFY(f.medium.has(kDadosFile));
    QFile::remove(f.medium.path() + QStringLiteral("/dados.cot"));

    QVERIFY(::openProductView(f.context(), [] {}));

    QVERIFY(f.progress.captions().contains(kCaptionConvertendo));
    QCOMPARE(f.dadosLines().size(), 2);
    QCOMPARE(f.state.qt_prod, 2);
}

// A read error while opening leaves the command through errorBoxOf and not through the prompter,
// whose list of boxes must stay empty. The loaded callback must not run either, since it is what
// changes the window.
void TestProductCommands::openProductViewFailedLoad()
{
    CommandFixture f;
    f.medium.faults().failNth(Call::OpenRead, 1, EIO, kDadosFile);
    bool loaded = false;

    const QString box = errorBoxOf([&] { ::openProductView(f.context(), [&] { loaded = true; }); });

    QVERIFY(!box.isEmpty());
    QVERIFY2(!loaded, "the window must not change for a load that failed");
    QVERIFY(f.prompter.shown().isEmpty());
}

// The answer counts only in the rows where saveFails and mayAsk are both true. In "failed, no
// boxes allowed" it is Ok and the view still stays open, because the question is never put.
void TestProductCommands::closeProductView_data()
{
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("left");

    QTest::newRow("saved") << false << true << int(MessageAnswer::Ok) << true;
    QTest::newRow("failed, no boxes allowed") << true << false << int(MessageAnswer::Ok) << false;
    QTest::newRow("failed, leave without saving") << true << true << int(MessageAnswer::Ok) << true;
    QTest::newRow("failed, stay") << true << true << int(MessageAnswer::Cancel) << false;
}

// Leaving the view saves first, and the result of that save decides whether the window is hidden,
// the tables are emptied and the help screen changes. These three must agree with the return value
// in each row, or the window and the state would drift apart.
void TestProductCommands::closeProductView()
{
    QFETCH(bool, saveFails);
    QFETCH(bool, mayAsk);
    QFETCH(int, answer);
    QFETCH(bool, left);
    CommandFixture f;
    QVERIFY(::openProductView(f.context(), [] {}));
    // A price and a brand are changed so that the save has something to show: the good save must
    // bring both back from the file, and a failed one must leave the file without them.
    f.state.mat_prod[0].valor = 1.5;
    f.state.mat_prod[0].marca = QStringLiteral("ALFA");
    f.state.tela_ajuda = 2;
    // Taken after opening and before the fault is set, so it holds the file exactly as the failed
    // save finds it.
    const QByteArray before = f.medium.bytes(kDadosFile);
    if (saveFails) {
        // Planted only now, once the view is open, so that it is the save on leaving that meets
        // the full medium.
        f.medium.faults().failNth(Call::Write, 1, ENOSPC);
        if (mayAsk) {
            // Two boxes in a fixed order: first why the save failed, then whether to leave anyway.
            // With mayAsk false neither is queued, so the error is not shown by the command
            // itself.
            f.prompter.expect(MessageKind::Error, IoError::fromErrno(ENOSPC).boxText());
            f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskLeaveUnsaved,
                              MessageAnswer(answer));
        }
    }
    f.progress.clear();
    bool hidden = false;

    QCOMPARE(::closeProductView(
                 f.context(), [&] { return mayAsk; }, [&] { hidden = true; }),
             left);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(hidden, left);
    QCOMPARE(f.tablesEmpty(), left);
    // Help screen 1 belongs to the state after leaving; a view that stays open keeps the 2 set
    // above.
    QCOMPARE(f.state.tela_ajuda, left ? 1 : 2);
    // The progress window never stays over a box or over the view left open.
    if (saveFails)
        QVERIFY(!f.progress.visible());
    if (saveFails) {
        // A failed save must not damage the file, whichever answer was given: leaving without
        // saving also keeps the earlier bytes.
        QCOMPARE(f.medium.bytes(kDadosFile), before);
    } else {
        const dad_prod saved = parseDadosLine(f.dadosLines().at(0));
        QCOMPARE(saved.valor, 1.5);
        QCOMPARE(saved.marca.toString(), QStringLiteral("ALFA"));
    }
}

// A row of -1 stands for no match. The code "10A" still finds product 10 in row 0, while a name is
// matched by a part of it and with its letter case: "CADE" finds CADERNO in row 1, "caderno" finds
// nothing.
void TestProductCommands::findProduct_data()
{
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("notFound");

    QTest::newRow("code") << true << "20" << 1 << QString();
    QTest::newRow("code with a letter after it") << true << "10A" << 0 << QString();
    QTest::newRow("unknown code") << true << "99" << -1 << "O Código 99\rnão foi encontrado!";
    QTest::newRow("part of a name") << false << "CADE" << 1 << QString();
    QTest::newRow("name in other letter case") << false << "caderno" << -1 << "O Nome caderno\rnão foi encontrado!";
}

// findProduct receives only the text. Whether that is a code or a name is settled by the
// enterSearch call before it, so the two must run in this order on the same state.
void TestProductCommands::findProduct()
{
    QFETCH(bool, byCode);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, notFound);
    CommandFixture f;
    f.state.tela_ajuda = 1;
    ::enterSearch(f.context(), byCode);
    // The help screen follows the kind of search, 3 for a code and 4 for a name.
    QCOMPARE(f.state.tela_ajuda, byCode ? 3 : 4);
    if (row < 0)
        f.prompter.expect(MessageKind::Error, notFound);
    bool found = false;

    QCOMPARE(::findProduct(f.context(), text, [&] { found = true; }), row >= 0);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(found, row >= 0);
    // A failed search has row -1, which qMax turns into 0: the selection is back on the first row.
    QCOMPARE(f.state.prod_sel, qMax(row, 0));
    QCOMPARE(f.tablesEmpty(), row < 0);
    if (row >= 0) {
        // The whole list is loaded and not just the product found, as the user can move on from it
        // within the view.
        QCOMPARE(f.state.mat_prod.size(), 2);
        QVERIFY(!f.state.mat_espec.isEmpty());
    }
}

// Finding a product takes two loads, one for the search and one for the view. When the second
// fails the error is shown through the prompter and the call returns false, unlike
// openProductView, whose error goes out to the caller.
void TestProductCommands::findProductFailedReload()
{
    CommandFixture f;
    ::enterSearch(f.context(), true);
    // The second read of dados.cot is the product view's own.
    f.medium.faults().failNth(Call::OpenRead, 2, EIO, kDadosFile);
    f.prompter.expect(MessageKind::Error, IoError::fromErrno(EIO).boxText());
    bool found = false;

    QVERIFY(!::findProduct(f.context(), QStringLiteral("20"), [&] { found = true; }));

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // The callback has already run by the time the second load fails, so found is true although
    // the command returns false. A caller cannot take the callback as a sign of success.
    QVERIFY(found);
    QVERIFY(f.tablesEmpty());
    QCOMPARE(f.state.prod_sel, 0);
    QVERIFY(!f.progress.visible());
}

void TestProductCommands::restartQuotation_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("confirmed") << int(MessageAnswer::Ok);
    QTest::newRow("cancelled") << int(MessageAnswer::Cancel);
}

// The first product carries a price and a brand, so clearing has something to remove; the second
// has neither and must simply survive.
void TestProductCommands::restartQuotation()
{
    QFETCH(int, answer);
    CommandFixture f;
    f.setProducts({CommandFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ALFA", "1.5000"),
                   CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")});
    const QByteArray before = f.medium.bytes(kDadosFile);
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskClearAll, MessageAnswer(answer));
    if (answer == int(MessageAnswer::Ok))
        f.prompter.expect(MessageKind::Information, kAllCleared);

    ::restartQuotation(f.context());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    if (answer == int(MessageAnswer::Cancel)) {
        // Cancelling must not even rewrite the file with equal content in another form, hence the
        // comparison of bytes.
        QCOMPARE(f.medium.bytes(kDadosFile), before);
        return;
    }
    const QStringList lines = f.dadosLines();
    // Starting over empties the quotation but keeps the products: both lines remain, each with
    // price 0 and a blank brand.
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines) {
        const dad_prod row = parseDadosLine(line);
        QCOMPARE(row.valor, 0.0);
        QVERIFY(row.marca.toString().trimmed().isEmpty());
    }
}

// productShown marks the values a product had when it came on screen, and journalCurrentProduct
// writes an entry only if they have changed since. Each move to another product therefore needs
// productShown after prod_atual is set and before any edit.
void TestProductCommands::journalHoldsWhatTheViewMovedOnFrom()
{
    CommandFixture f;
    QVERIFY(::openProductView(f.context(), [] {}));
    productShown(f.state);
    // Moved on without a change: nothing to keep.
    ::journalCurrentProduct(f.context());
    QVERIFY(!f.medium.has(kJournalFile));

    f.state.mat_prod[0].valor = 1.5;
    f.state.mat_prod[0].marca = QStringLiteral("ALFA");
    ::journalCurrentProduct(f.context());
    ::journalCurrentProduct(f.context()); // Enter in the price, then in the brand: one entry
    // The row changes before productShown is called, so that the values noted are those of product
    // 20 and not of the one just left.
    f.state.prod_atual = 1;
    productShown(f.state);
    f.state.mat_prod[1].valor = 2;
    ::journalCurrentProduct(f.context());
    const JournalContents journal = readJournal(f.medium.bytes(kJournalFile));
    QVERIFY(journal.valid);
    QCOMPARE(journal.processo, f.state.cabecalho.processo.trimmed());
    // An entry holds row, product code, price and brand. Product 20 received only a price, so its
    // brand is empty.
    QCOMPARE(journal.entries, (QList<JournalEntry>{{0, 10, 1.5, "ALFA"}, {1, 20, 2, {}}}));
    // dados.cot untouched until "Voltar", which then leaves no journal behind.
    QCOMPARE(parseDadosLine(f.dadosLines().at(0)).valor, 0.0);
    QVERIFY(::closeProductView(
        f.context(), [] { return true; }, [] {}));
    QVERIFY(!f.medium.has(kJournalFile));
    QCOMPARE(parseDadosLine(f.dadosLines().at(0)).valor, 1.5);
}

// The kind picks the journal's content, the expected boxes and the expected files. "OK" and
// "Cancel" share one journal and differ only in the answer given.
void TestProductCommands::journalRecovery_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("recovered") << "OK";
    QTest::addRow("set aside") << "Cancel";
    QTest::addRow("another bid's") << "other bid";
    QTest::addRow("nothing new") << "nothing new";
    QTest::addRow("damaged from the start") << "damaged";
}

// Only a readable journal of this same bid with values that differ from the working file leads to
// a question. The other three kinds pass without a box, and in all five the journal is gone
// afterwards, so it is not offered again at the next start.
void TestProductCommands::journalRecovery()
{
    QFETCH(QString, kind);
    CommandFixture f;
    f.setProducts({CommandFixture::product(10, "CANETA", "UNIDADE", "1.000", "VELHA", "1.0000"),
                   CommandFixture::product(20, "CADERNO", "CAIXA", "3.000")});
    const QByteArray before = f.medium.bytes(kDadosFile);
    const QString processo =
        kind == QLatin1String("other bid") ? QStringLiteral("999/1999") : f.state.cabecalho.processo;
    QByteArray journal = journalHeader(processo);
    if (kind == QLatin1String("nothing new")) {
        // Price 1 and brand VELHA are what the first product already has in the file, so
        // recovering this entry would change nothing.
        journal += journalLine({0, 10, 1, "VELHA"});
    } else {
        // Product 20 appears twice and the later entry counts, so three whole lines make the 2
        // prices named in the box: 7.25 for product 10 and 4.5 for product 20. The cut line, which
        // has no end, must not turn the 4.5 into 9.
        journal += journalLine({0, 10, 7.25, "NOVA"}) + journalLine({1, 20, 3, "X"}) + journalLine({1, 20, 4.5, {}});
        journal += "1,20,9.00"; // the entry the crash cut short
    }
    // Replaces header and entries alike, so nothing tells which bid the journal belonged to.
    if (kind == QLatin1String("damaged"))
        journal = QByteArray(100, '\0');
    f.medium.put(kJournalFile, journal);
    if (kind == QLatin1String("OK") || kind == QLatin1String("Cancel")) {
        f.prompter.expect(
            MessageKind::Confirmation, MessageButtons::OkCancel,
            QStringLiteral("O programa foi encerrado sem gravar 2 preços digitados. Deseja recuperá-los?"),
            kind == QLatin1String("OK") ? MessageAnswer::Ok : MessageAnswer::Cancel);
        f.prompter.expect(MessageKind::Information,
                          kind == QLatin1String("OK") ? QStringLiteral("2 preços recuperados.") : kJournalSetAside);
    }

    const bool rewritten = offerJournalRecovery(f.context());

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(f.tablesEmpty());
    // The return value says whether dados.cot was rewritten, which happens only when the user
    // accepts.
    QCOMPARE(rewritten, kind == QLatin1String("OK"));
    QVERIFY(!f.medium.has(kJournalFile));
    if (kind == QLatin1String("OK")) {
        // The file as it stood before recovery is kept as a backup, so accepting can still be
        // undone by hand.
        QCOMPARE(f.medium.bytes(kDadosBackupFile), before);
        const QStringList lines = f.dadosLines();
        QCOMPARE(parseDadosLine(lines.at(0)).valor, 7.25);
        QCOMPARE(parseDadosLine(lines.at(0)).marca.toString(), QStringLiteral("NOVA"));
        QCOMPARE(parseDadosLine(lines.at(1)).valor, 4.5);
        // The last entry has an empty brand, and that wins over the X of the entry before it.
        QCOMPARE(parseDadosLine(lines.at(1)).marca.toString(), QString());
        return;
    }
    QCOMPARE(f.medium.bytes(kDadosFile), before);
    QVERIFY(!f.medium.has(kDadosBackupFile));
    // Prices that were not taken over are kept in a second file, byte for byte, including the cut
    // line or the damaged content. Only a journal with nothing new is dropped without a copy.
    const bool keptAside = kind != QLatin1String("nothing new");
    QCOMPARE(f.medium.has(kJournalDiscardedFile), keptAside);
    if (keptAside)
        QCOMPARE(f.medium.bytes(kJournalDiscardedFile), journal);
}

void TestProductCommands::journalThatCannotBeWritten()
{
    CommandFixture f;
    QVERIFY(::openProductView(f.context(), [] {}));
    productShown(f.state);
    f.state.mat_prod[0].valor = 1.5;
    // The fault names the journal file, so a write to another file would not use it up.
    f.medium.faults().failNth(Call::Write, 1, ENOSPC, kJournalFile);

    const QString box = errorBoxOf([&] { ::journalCurrentProduct(f.context()); });

    QCOMPARE(box, IoError::fromErrno(ENOSPC).boxText());
    // The price is still in the table, and the next move tries again.
    QCOMPARE(f.state.mat_prod.at(0).valor, 1.5);
    ::journalCurrentProduct(f.context());
    // One entry after the second try shows two things: the failed try did not mark the product as
    // already journaled, and it left no half-written entry behind.
    QCOMPARE(readJournal(f.medium.bytes(kJournalFile)).entries.size(), 1);
}

QTEST_GUILESS_MAIN(TestProductCommands)
#include "tst_productcommands.moc"
