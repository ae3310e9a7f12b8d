// The commands that open and leave the product view, search for a product and start the quotation
// over, run on a medium without any window: the tables they leave, the files they write, and the
// order of their boxes and of the window's own steps.
#include "support/CommandFixture.h"
#include "support/ErrorBox.h"

#include "commands/ProductCommands.h"
#include "common/CommandError.h"
#include "products/ProductPhases.h"
#include "products/WorkingFile.h"

#include <QTest>

#include <cerrno>

using Call = FaultyCalls::Call;

class TestProductCommands : public QObject
{
    Q_OBJECT

private slots:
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
};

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
    f.state.prod_sel = 1;
    if (!opens)
        f.prompter.expect(MessageKind::Information, kNoProducts);

    // The window hides its help once the tables are in and before any box comes up.
    int boxesBeforeLoaded = -1;
    const bool opened = ::openProductView(f.context(), [&] { boxesBeforeLoaded = int(f.prompter.shown().size()); });

    QCOMPARE(opened, opens);
    QCOMPARE(boxesBeforeLoaded, 0);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.state.prod_sel, 0);
    QCOMPARE(f.state.prod_atual, 0);
    QCOMPARE(f.tablesEmpty(), !opens);
    if (opens)
        QCOMPARE(f.state.mat_prod.at(1).nome.toString().trimmed(), QStringLiteral("CADERNO"));
}

void TestProductCommands::openProductViewConvertsFirst()
{
    CommandFixture f;
    QVERIFY(f.medium.has(kDadosFile));
    QFile::remove(f.medium.path() + QStringLiteral("/dados.cot"));

    QVERIFY(::openProductView(f.context(), [] {}));

    QVERIFY(f.progress.captions().contains(kCaptionConvertendo));
    QCOMPARE(f.dadosLines().size(), 2);
    QCOMPARE(f.state.qt_prod, 2);
}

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

void TestProductCommands::closeProductView()
{
    QFETCH(bool, saveFails);
    QFETCH(bool, mayAsk);
    QFETCH(int, answer);
    QFETCH(bool, left);
    CommandFixture f;
    QVERIFY(::openProductView(f.context(), [] {}));
    f.state.mat_prod[0].valor = 1.5;
    f.state.mat_prod[0].marca = QStringLiteral("ALFA");
    f.state.tela_ajuda = 2;
    const QByteArray before = f.medium.bytes(kDadosFile);
    if (saveFails) {
        f.medium.faults().failNth(Call::Write, 1, ENOSPC);
        if (mayAsk) {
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
    QCOMPARE(f.state.tela_ajuda, left ? 1 : 2);
    // The progress window never stays over a box or over the view left open.
    if (saveFails)
        QVERIFY(!f.progress.visible());
    if (saveFails) {
        QCOMPARE(f.medium.bytes(kDadosFile), before);
    } else {
        const dad_prod saved = parseDadosLine(f.dadosLines().at(0));
        QCOMPARE(saved.valor, 1.5);
        QCOMPARE(saved.marca.toString(), QStringLiteral("ALFA"));
    }
}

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

void TestProductCommands::findProduct()
{
    QFETCH(bool, byCode);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, notFound);
    CommandFixture f;
    f.state.tela_ajuda = 1;
    ::enterSearch(f.context(), byCode);
    QCOMPARE(f.state.tela_ajuda, byCode ? 3 : 4);
    if (row < 0)
        f.prompter.expect(MessageKind::Error, notFound);
    bool found = false;

    QCOMPARE(::findProduct(f.context(), text, [&] { found = true; }), row >= 0);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(found, row >= 0);
    QCOMPARE(f.state.prod_sel, qMax(row, 0));
    QCOMPARE(f.tablesEmpty(), row < 0);
    if (row >= 0) {
        QCOMPARE(f.state.mat_prod.size(), 2);
        QVERIFY(!f.state.mat_espec.isEmpty());
    }
}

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
        QCOMPARE(f.medium.bytes(kDadosFile), before);
        return;
    }
    const QStringList lines = f.dadosLines();
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines) {
        const dad_prod row = parseDadosLine(line);
        QCOMPARE(row.valor, 0.0);
        QVERIFY(row.marca.toString().trimmed().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestProductCommands)
#include "tst_productcommands.moc"
