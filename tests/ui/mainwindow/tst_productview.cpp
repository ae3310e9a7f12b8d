/*
 * Checks the product view from the lines of dados.cot to the screen and back. Tests put files on
 * the fixture's medium, open the window and then the products, type or click as a supplier would,
 * and compare the controls, the state and the bytes written. The rows live in mat_prod while the
 * view is open; volta or Esc saves them and returns to the header view, and a failed save leads to
 * an error box and a question. Boxes must be announced to the prompter, in order, before the
 * action that raises them. The remaining tests cover clearing the quotes, an empty list and a
 * missing working file.
 */
#include "support/WindowFixture.h"

#include "common/CommandError.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>

namespace {

// Shared by the two tests that answer this question, one with Cancel and one with OK, so both
// expect the same wording.
const QString kAskLeaveUnsaved =
    QStringLiteral("Não foi possível gravar os preços.\r\rDeseja voltar sem gravar? Os preços e marcas digitados "
                   "desde a última gravação serão perdidos.");

// Makes the next rename that involves dados.cot fail for lack of space. Call it after the products
// are open, so that the save is what meets the fault.
void failCommitOfDados(WindowFixture& f)
{
    f.medium.faults().failNth(FaultyCalls::Call::Rename, 1, ENOSPC, QStringLiteral("dados.cot"));
}

} // namespace

class TestProductView : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the tests, and runs a test with a matching _data slot once
    // for each row of that table.
    void initTestCase();
    void shownProduct_data();
    void shownProduct();
    void unpricedProductLosesBrand();
    void negativePriceKeepsBrandWhenTextStays();
    void especLinesInOneLine();
    void counterAndNavigation_data();
    void counterAndNavigation();
    void voltarSavesEntries();
    void failedSaveKeepsEntries();
    void failedSaveLeavesOnlyWhenConfirmed();
    void damagedHeaderRecordKeepsPrices();
    void recomecar_data();
    void recomecar();
    void noProducts();
    void conversionWhenWorkingFileMissing();
};

void TestProductView::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

// The product() arguments are code, name, unit, quantity, brand and price, with a decimal point as
// in the file. The expected texts have a decimal comma.
void TestProductView::shownProduct_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("quant");
    QTest::addColumn<QString>("quantHint");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");

    // Without a price the edit holds a single blank rather than "0,0000" or nothing, while the
    // total still reads "0,00".
    QTest::newRow("quantity and unit") << WindowFixture::product(7, "CANETA", "CAIXA", "10.000") << "10,00"
                                       << "Quantidade do produto: 10,00 CAIXA(s)"
                                       << " "
                                       << "0,00";
    // The price is padded in front to nine characters: three blanks and "1,5000". Total: 2 * 1.5 =
    // 3,00.
    QTest::newRow("price with blanks in front")
        << WindowFixture::product(7, "CANETA", "UN", "2.000", "", "1.5000") << "2,00"
        << "Quantidade do produto: 2,00 UN(s)"
        << "   1,5000"
        << "3,00";
    // Ten characters, more than the padded width, and still shown in full. Only the total gets a
    // thousands point.
    QTest::newRow("price filling the width")
        << WindowFixture::product(7, "CANETA", "UN", "1.000", "", "12345.5000") << "1,00"
        << "Quantidade do produto: 1,00 UN(s)"
        << "12345,5000"
        << "12.345,50";
    // 3 * 0.3333 = 0.9999. Rounding would show 1,00, but the digits after the second decimal are
    // dropped, which leaves 0,99.
    QTest::newRow("total cut, not rounded")
        << WindowFixture::product(7, "CANETA", "UN", "3.000", "", "0.3333") << "3,00"
        << "Quantidade do produto: 3,00 UN(s)"
        << "   0,3333"
        << "0,99";
    // 1234 * 1.5 = 1851, shown as "1.851,00", while the quantity 1234,00 stays without a thousands
    // point.
    QTest::newRow("thousands") << WindowFixture::product(7, "CANETA", "UN", "1234.000", "", "1.5000") << "1234,00"
                               << "Quantidade do produto: 1234,00 UN(s)"
                               << "   1,5000"
                               << "1.851,00";
}

void TestProductView::shownProduct()
{
    QFETCH(QString, line);
    QFETCH(QString, quant);
    QFETCH(QString, quantHint);
    QFETCH(QString, price);
    QFETCH(QString, total);

    WindowFixture f;
    f.setProducts({line});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.cod->text(), QStringLiteral("7"));
    QCOMPARE(c.cod->statusTip(), QStringLiteral("Código do produto: 7"));
    QCOMPARE(c.prod->text(), QStringLiteral("CANETA"));
    QCOMPARE(c.prod->statusTip(), QStringLiteral("Nome do produto: CANETA"));
    QCOMPARE(c.unid->statusTip(), "Unidade de medida: " + c.unid->text());
    QCOMPARE(c.quant->text(), quant);
    QCOMPARE(c.quant->statusTip(), quantHint);
    QCOMPARE(c.vr_unitario->text(), price);
    // The whole price is selected on arrival, padding included, so that the first key typed
    // replaces it.
    QCOMPARE(c.vr_unitario->selectedText(), price);
    QCOMPARE(c.vr_total->text(), total);
    QCOMPARE(c.vr_total->statusTip(), "Valor total ofertado: R$ " + total);
    QCOMPARE(c.Cont_prod->text(), QStringLiteral("1º de 1 produtos"));
    QCOMPARE(f.state.tela_ajuda, 2);
    // Two loads, each with its bar: the products, then the espec lines.
    QCOMPARE(f.progress.captions(),
             (QStringList{"Carregando dados dos produtos...", "Carregando as especificações dos produtos..."}));
    QVERIFY(!f.progress.visible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// A brand without a price is dropped as soon as its product is shown, from the edit and from the
// row in memory. Saving then removes it from the file, although nothing was typed.
void TestProductView::unpricedProductLosesBrand()
{
    WindowFixture f;
    f.setProducts({WindowFixture::product(7, "CANETA", "UN", "1.000", "XPTO", "0.0000"),
                   WindowFixture::product(8, "LAPIS", "UN", "1.000", "ACME", "2.0000")});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.vr_unitario->text(), QStringLiteral(" "));
    QCOMPARE(c.marca->text(), QString());
    // The save takes its brand from this row, so clearing the edit alone would not be enough.
    QCOMPARE(f.state.mat_prod.at(0).marca.toString(), QString());
    c.prox->click();
    QCOMPARE(c.marca->text(), QStringLiteral("ACME"));
    c.volta->click();
    // XPTO is gone because its price is 0; ACME, with a price of 2, is written back as it was
    // read.
    QCOMPARE(f.dadosLines(), (QStringList{"7,1,CANETA,UN,1.000,,0.0000", "8,1,LAPIS,UN,1.000,ACME,2.0000"}));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestProductView::negativePriceKeepsBrandWhenTextStays()
{
    // The edit is blank for every price up to 0, but the brand goes only when the price is 0 after
    // the edit was assigned: coming from a blank edit, a negative price is not read again.
    WindowFixture f;
    // The first product's price of 0 leaves the edit at a single blank. Moving on to the second
    // assigns the same blank, so the text does not change and -1 stays in the row.
    f.setProducts({WindowFixture::product(7, "CANETA", "UN", "2.000", "", "0.0000"),
                   WindowFixture::product(8, "LAPIS", "UN", "2.000", "NEG", "-1.0000")});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    c.prox->click();
    QCOMPARE(c.vr_unitario->text(), QStringLiteral(" "));
    QCOMPARE(c.marca->text(), QStringLiteral("NEG"));
    QCOMPARE(f.state.mat_prod.at(1).valor, -1.0);
    // The total comes from the row, 2 * -1, and not from the blank edit, which would give 0.
    QCOMPARE(c.vr_total->text(), QStringLiteral("-2,00"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestProductView::especLinesInOneLine()
{
    WindowFixture f;
    f.setProducts(
        {WindowFixture::product(10, "CANETA", "UN", "1.000"), WindowFixture::product(11, "LAPIS", "UN", "1.000")});
    // Lines are joined in file order, each with one blank in front and its trailing blanks cut.
    // For product 10 the all-blank line adds one blank and "  GHI" three, its separator and its
    // own two, which makes the four blanks between DEF and GHI.
    f.medium.putLines("regdes.txt", {"10,\"ABC  \"", "11,\"OUTRO\"", "10,\"DEF\"", "10,\"   \"", "10,\"  GHI\""});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QCOMPARE(f.c().desc->toPlainText(), QStringLiteral(" ABC DEF    GHI"));
    f.c().prox->click();
    QCOMPARE(f.c().desc->toPlainText(), QStringLiteral(" OUTRO"));
    // Replaced while the view is open, so that opening it again shows whether the lines are read
    // afresh. Code 99 belongs to neither product, so the description becomes empty, without even a
    // leading blank.
    f.medium.putLines("regdes.txt", {"99,\"NADA\""});
    f.c().volta->click();
    QVERIFY(f.openProducts());
    QCOMPARE(f.c().desc->toPlainText(), QString());
}

// next and back are numbers of steps, all the next ones first. The last two columns are the
// expected enabled states of the buttons, each off at its own end of the list.
void TestProductView::counterAndNavigation_data()
{
    QTest::addColumn<int>("products");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("back");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("anterior");
    QTest::addColumn<bool>("prox");

    QTest::newRow("single product") << 1 << 0 << 0 << "1º de 1 produtos" << false << false;
    QTest::newRow("first of three") << 3 << 0 << 0 << "1º de 3 produtos" << false << true;
    QTest::newRow("third of 25") << 25 << 2 << 0 << "3º de 25 produtos" << true << true;
    QTest::newRow("last of three") << 3 << 2 << 0 << "3º de 3 produtos" << true << false;
    // Four steps from the first of three products would run past the end; the extra two must
    // change nothing.
    QTest::newRow("Próximo stops at the last") << 3 << 4 << 0 << "3º de 3 produtos" << true << false;
    // Two steps forward and three back: the third one back meets the first product and stays
    // there.
    QTest::newRow("back to the first") << 3 << 2 << 3 << "1º de 3 produtos" << false << true;
}

void TestProductView::counterAndNavigation()
{
    QFETCH(int, products);
    QFETCH(int, next);
    QFETCH(int, back);
    QFETCH(QString, counter);
    QFETCH(bool, anterior);
    QFETCH(bool, prox);

    WindowFixture f;
    f.setNumberedProducts(products);
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    // Raised by the handlers as well as by a click, whatever the button's state.
    for (int i = 0; i < next; ++i)
        f.window().proxClick();
    for (int i = 0; i < back; ++i)
        f.window().anteriorClick();
    const MainWindowControls& c = f.c();
    QCOMPARE(c.Cont_prod->text(), counter);
    QCOMPARE(c.anterior->isEnabled(), anterior);
    QCOMPARE(c.prox->isEnabled(), prox);
    // The selected row has to move together with the shown one.
    QCOMPARE(f.state.prod_sel, f.state.prod_atual);
    // Rows count from 0 and the numbered names from 1, so row 2 is "PRODUTO 3".
    QCOMPARE(c.prod->text(), QStringLiteral("PRODUTO %1").arg(f.state.prod_atual + 1));
    // The price edit has the focus after every move, ready for the next entry.
    QCOMPARE(f.focus(), c.vr_unitario);
}

// Follows typed entries into the file and back: a price and brand on the first product, a price
// alone on the second, then volta.
void TestProductView::voltarSavesEntries()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    f.type("1,5");
    f.key(Qt::Key_Tab);
    f.type("XPTO");
    c.prox->click();
    // This last price is not confirmed with Tab or Enter. volta has to save it all the same.
    f.type("12");
    // Forgets the loads, so that the captions compared below are those of the save alone.
    f.progress.clear();
    c.volta->click();

    // The typed "1,5" is written as 1.5000 and "12" as 12.0000: a decimal point and four decimals,
    // whatever was typed.
    QCOMPARE(f.dadosLines(),
             (QStringList{"10,1,CANETA AZUL,UNIDADE,250.000,XPTO,1.5000", "20,1,CADERNO,CAIXA,3.000,,12.0000"}));
    QCOMPARE(f.progress.captions(), QStringList{"Gravando dados dos produtos..."});
    QVERIFY(!f.progress.visible());
    QVERIFY(f.state.mat_prod.isEmpty());
    QCOMPARE(f.state.tela_ajuda, 1);
    QVERIFY(!c.cidade->isHidden());

    // Opened again, the prices come back from the file.
    QVERIFY(f.openProducts());
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("   1,5000"));
    QCOMPARE(c.marca->text(), QStringLiteral("XPTO"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Cancel on the question keeps the user in the product view with everything typed, and a later
// save can still succeed.
void TestProductView::failedSaveKeepsEntries()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    const QByteArray before = f.medium.bytes("dados.cot");
    f.type("7");
    // No file is named, so the first flush to disk fails whichever file it is for.
    f.medium.faults().failNth(FaultyCalls::Call::Fsync, 1, ENOSPC);
    f.prompter.expect(MessageKind::Error, "Disk full.");
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskLeaveUnsaved, MessageAnswer::Cancel);
    c.volta->click();

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // A failed save must leave the previous file as it was, byte for byte.
    QCOMPARE(f.medium.bytes("dados.cot"), before);
    QVERIFY(!f.progress.visible());
    QVERIFY(!c.vr_unitario->isHidden());
    QVERIFY(c.cidade->isHidden());
    // The view is still open, so its menu command has to stay disabled as well.
    QVERIFY(!c.Cotao1->isEnabled());
    // The text stays as typed; it is not reformatted to the padded price with four decimals.
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("7"));
    QCOMPARE(f.state.mat_prod.at(0).valor, 7.0);
    QCOMPARE(f.state.tela_ajuda, 2);

    // Once the medium takes it, the same entries are saved.
    f.medium.clearFaults();
    c.volta->click();
    // value(0) gives an empty string when there are no lines, so a missing save fails the
    // comparison instead of stopping the program.
    QCOMPARE(f.dadosLines().value(0), QStringLiteral("10,1,CANETA AZUL,UNIDADE,250.000,,7.0000"));
    QVERIFY(!c.cidade->isHidden());
}

void TestProductView::failedSaveLeavesOnlyWhenConfirmed()
{
    // A medium that never takes the save must not trap the user: after the error box the question,
    // and OK goes back to the header view without the entries.
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    const QByteArray before = f.medium.bytes("dados.cot");
    f.type("7");
    failCommitOfDados(f);
    f.prompter.expect(MessageKind::Error, "Disk full.");
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskLeaveUnsaved, MessageAnswer::Ok);
    // Esc in the price edit takes the same way out as volta, including the save and both boxes.
    f.key(Qt::Key_Escape);

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.bytes("dados.cot"), before);
    QVERIFY(!c.cidade->isHidden());
    QVERIFY(c.vr_unitario->isHidden());
    QVERIFY(c.Sair1->isEnabled());
    QVERIFY(c.Cotao1->isEnabled());
    // The unsaved rows are discarded with the view, so the 7 is neither in memory nor in the file.
    QVERIFY(f.state.mat_prod.isEmpty());
    QCOMPARE(f.state.tela_ajuda, 1);
    QVERIFY(!f.progress.visible());
}

void TestProductView::damagedHeaderRecordKeepsPrices()
{
    // A short cliente.cot leaves produtos_ok 0: the command must open the supplier's own file, not
    // rebuild it from the buyer's list.
    WindowFixture f;
    // The quoted brand and price mark this file: a list rebuilt from the buyer's would show a
    // blank price and no brand.
    f.setProducts({WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "ACME", "1.5000"),
                   WindowFixture::product(20, "CADERNO", "CAIXA", "3.000")});
    // Too short for a whole header record, so reading it fails with the box expected below, yet
    // the window must still open.
    f.medium.put("cliente.cot", QByteArray(175, 'x'));
    f.prompter.expect(MessageKind::Error, "Read beyond end of file.");
    QVERIFY(f.open());
    QCOMPARE(f.state.cabecalho.produtos_ok, 0);
    const QByteArray before = f.medium.bytes("dados.cot");

    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("   1,5000"));
    QCOMPARE(c.marca->text(), QStringLiteral("ACME"));
    QVERIFY(!f.progress.captions().contains(QStringLiteral("Convertendo arquivo de produtos...")));
    c.volta->click();
    // Loading and saving untouched prices gives the same bytes, and the damaged header file is not
    // rewritten on the way.
    QCOMPARE(f.medium.bytes("dados.cot"), before);
    QCOMPARE(f.medium.bytes("cliente.cot"), QByteArray(175, 'x'));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestProductView::recomecar_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Clears all quotes after a confirmation. With Cancel the working file must not change; with OK it
// is rebuilt and the old one stays as dados.bak.
void TestProductView::recomecar()
{
    QFETCH(bool, confirmed);

    WindowFixture f;
    // One product only, while the buyer's list has two. The second line in the rebuilt file shows
    // that the list was read again, not just the prices reset.
    f.setProducts({WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "XPTO", "1.5000")});
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    // The help is opened first so that the test also shows the command closing it, whichever
    // answer is given.
    c.Ajuda1->trigger();
    const QByteArray before = f.medium.bytes("dados.cot");
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, "Voce deseja limpar todas as cotações?",
                      confirmed ? MessageAnswer::Ok : MessageAnswer::Cancel);
    // The second box follows OK alone; after Cancel nothing more may be announced.
    if (confirmed)
        f.prompter.expect(MessageKind::Information, "Todas as cotações foram apagadas!");
    f.key(Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(c.Memo1->isHidden());

    if (!confirmed) {
        QCOMPARE(f.medium.bytes("dados.cot"), before);
        return;
    }
    // Rebuilt from the buyer's list: every price 0, every brand empty; the quoted file kept aside.
    QCOMPARE(f.medium.bytes("dados.bak"), before);
    QCOMPARE(f.dadosLines(),
             (QStringList{"10,1,CANETA AZUL,UNIDADE,250.000,,0.0000", "20,1,CADERNO,CAIXA,3.000,,0.0000"}));
    QVERIFY(!f.progress.visible());
    QVERIFY(f.openProducts());
    QCOMPARE(c.vr_unitario->text(), QStringLiteral(" "));
    QCOMPARE(c.marca->text(), QString());
}

// An empty dados.cot is a valid list without products, not a missing one: the user gets a message
// and stays in the header view with the menu usable.
void TestProductView::noProducts()
{
    WindowFixture f;
    f.medium.put("dados.cot", QByteArray());
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    f.prompter.expect(MessageKind::Information, "Esta licitação não tem produtos para cotar.");
    c.Cotao2->trigger();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(!c.cidade->isHidden());
    QVERIFY(c.vr_unitario->isHidden());
    QVERIFY(c.Cotao1->isEnabled());
    QVERIFY(c.Sair1->isEnabled());
    QCOMPARE(f.state.tela_ajuda, 1);
    // Nothing of the attempted load may stay behind, the espec lines included.
    QVERIFY(f.state.mat_espec.isEmpty());
    QVERIFY(!f.progress.visible());
}

// Without dados.cot the working file is built from the buyer's list instead of reporting an error.
// The conversion's caption must come first, since the products are then loaded from the file it
// creates.
void TestProductView::conversionWhenWorkingFileMissing()
{
    WindowFixture f;
    f.medium.put("dados.cot", QByteArray());
    QFile::remove(f.medium.path() + "/dados.cot");
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    // The two products come from the buyer's list, as no working file was there to read.
    QCOMPARE(f.state.qt_prod, 2);
    QCOMPARE(f.c().prod->text(), QStringLiteral("CANETA AZUL"));
    QCOMPARE(f.progress.captions().value(0), QStringLiteral("Convertendo arquivo de produtos..."));
    QVERIFY(f.medium.has("dados.cot"));
}

QTEST_MAIN(TestProductView)
#include "tst_productview.moc"
