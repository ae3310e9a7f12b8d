/*
 * Drives the price and brand edits of the products screen through a real window and checks three
 * things against each other: the text on screen, the value held in f.state.mat_prod, and the line
 * written to the data file. Each test builds its own WindowFixture, opens the window, then the
 * products, and relies on the price having the focus at that point, so typing can start at once.
 * Limits are tried from several sides, because typed keys, pastes and input-method commits must
 * end under the same limits even where they react differently to bad input.
 */
#include "support/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Delivers text the way an input method does, as one commit string with no key press, so a filter
// that looks at key events alone would miss it. sendEvent() handles the event before it returns,
// which is why the event can live on the stack and the caller can compare the text on its next
// line.
void commit(QWidget* target, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

} // namespace

// QTest runs the private slots in the order declared here. A slot with a twin ending in _data runs
// once per row of that twin, and the twin is not a test by itself. Window and state are new for
// each run, but the clipboard belongs to the whole application, so a test that pastes must first
// set the clipboard itself.
class TestPriceEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedKeyByKey();
    void arrivalAtPricedProduct();
    void typedOverSelection_data();
    void typedOverSelection();
    void storedValue_data();
    void storedValue();
    void refusedKeys_data();
    void refusedKeys();
    void refusedPasteSaysWhy();
    void pastedAndTypedReadBack_data();
    void pastedAndTypedReadBack();
    void enterFillsDecimalsAndMovesOn();
    void enterWalksThroughProducts();
    void escSavesAndLeaves_data();
    void escSavesAndLeaves();
    void brand_data();
    void brand();
    void brandRefusesCommaAndQuote();
    void brandPastedPastTheLimit();
    void inputMethodKeys();
    void totalFollowsPrice();
};

// Runs once, before the other slots. Windows come and go between tests, and by default Qt asks the
// application to quit when the last visible one closes, which could end an event loop that a later
// test needs.
void TestPriceEntry::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestPriceEntry::typedKeyByKey()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QLineEdit* price = f.c().vr_unitario;
    // A product without a price shows a single blank, not an empty edit or a zero, and the blank
    // arrives selected so that the first key replaces it.
    QCOMPARE(price->text(), QStringLiteral(" "));
    QCOMPARE(price->selectedText(), QStringLiteral(" "));

    const struct
    {
        char key;
        const char* text;
        double valor;
    } steps[] = {{'1', "1", 1},       {',', "1,", 1},       {'5', "1,5", 1.5},    {'0', "1,50", 1.5},
                 {'0', "1,500", 1.5}, {'0', "1,5000", 1.5}, {'9', "1,5000", 1.5}, // a fifth decimal
                 {',', "1,5000", 1.5}};                                           // nor a second separator
    // Text and stored value are compared after every key, since the value must follow the typing
    // without waiting for Enter. An unfinished "1," already counts as 1, and a refused key leaves
    // both as they were. QCOMPARE on doubles allows a relative difference of about one part in
    // 10^12, so 1.5007 needs no exact binary match.
    for (const auto& step : steps) {
        f.type(QString(QLatin1Char(step.key)));
        QCOMPARE(price->text(), QString::fromLatin1(step.text));
        QCOMPARE(f.state.mat_prod.at(0).valor, step.valor);
    }
    // An integer digit still fits in front of the four decimals.
    f.key(Qt::Key_Home);
    f.type("2");
    QCOMPARE(price->text(), QStringLiteral("21,5000"));
    QCOMPARE(f.state.mat_prod.at(0).valor, 21.5);
    // The caret stands just after the inserted 2, so Backspace takes that digit out again and
    // "21,5000" returns to "1,5000". Deleting the last decimal then frees one place, which the 7
    // fills.
    f.key(Qt::Key_Backspace);
    f.key(Qt::Key_End);
    QCOMPARE(price->text(), QStringLiteral("1,5000"));
    f.key(Qt::Key_Backspace);
    QCOMPARE(price->text(), QStringLiteral("1,500"));
    f.type("7");
    QCOMPARE(price->text(), QStringLiteral("1,5007"));
    QCOMPARE(f.state.mat_prod.at(0).valor, 1.5007);
}

void TestPriceEntry::arrivalAtPricedProduct()
{
    WindowFixture f;
    f.setProducts({WindowFixture::product(10, "CANETA", "UN", "1.000"),
                   WindowFixture::product(20, "LAPIS", "UN", "1.000", "ACME", "1.5000")});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    // Moving to the next product must put the focus on its price and select the whole text,
    // padding included. Were the three leading blanks left out of the selection, the 8 typed next
    // would join them instead of replacing everything.
    f.c().prox->click();
    QLineEdit* price = f.c().vr_unitario;
    QCOMPARE(f.focus(), price);
    QCOMPARE(price->selectedText(), QStringLiteral("   1,5000"));
    // The new price is typed over the selected one.
    f.type("8");
    QCOMPARE(price->text(), QStringLiteral("8"));
    QCOMPARE(f.state.mat_prod.at(1).valor, 8.0);
    f.type(",25");
    QCOMPARE(price->text(), QStringLiteral("8,25"));
    QCOMPARE(f.state.mat_prod.at(1).valor, 8.25);
}

// Limits apply to the text as it would be after the selection is replaced, not to the text before
// the key. Each row gives the selection by start and length, with positions counted from 0.
void TestPriceEntry::typedOverSelection_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("valor");

    // The selection covers ",5", so the old separator goes away with it and the new one is the
    // first: "12" plus "." reads as 12.
    QTest::newRow("separator over the separator") << "12,5" << 2 << 2 << "."
                                                  << "12." << 12.0;
    // Here the 1 is selected and the old comma stays, so the result would be ",2,5" with two
    // separators. The key is refused and the selected 1 must survive.
    QTest::newRow("second separator beside a selection") << "12,5" << 0 << 1 << ","
                                                         << "12,5" << 12.5;
    // Four decimals are already there, but the last one is selected. Replacing the 5 by 9 keeps
    // the count at four, so the key passes.
    QTest::newRow("decimal over a decimal at the limit") << "1,2345" << 5 << 1 << "9"
                                                         << "1,2349" << 1.2349;
    QTest::newRow("digit beside the decimals at the limit") << "1,2345" << 0 << 1 << "7"
                                                            << "7,2345" << 7.2345;
    // Replacing ",5" by 2 would leave "123456789012", twelve integer digits where eleven are
    // allowed. The refusal keeps the separator and the decimal as they were.
    QTest::newRow("twelfth integer digit over a decimal") << "12345678901,5" << 11 << 2 << "2"
                                                          << "12345678901,5" << 12345678901.5;
    // Removing the separator turns decimals into integer digits: ten digits, the new 1 and the old
    // decimal 5 would make twelve. A check that counted just the integer part before the key would
    // see ten and let it through.
    QTest::newRow("integer digit over the separator") << "1234567890,5" << 10 << 1 << "1"
                                                      << "1234567890,5" << 1234567890.5;
}

void TestPriceEntry::typedOverSelection()
{
    QFETCH(QString, typed);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(double, valor);

    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QLineEdit* price = f.c().vr_unitario;
    f.type(typed);
    QCOMPARE(price->text(), typed);
    // The selection is set after the typing check, so a failure there is told apart from one in
    // the replacement.
    price->setSelection(selectionStart, selectionLength);
    f.type(key);
    QCOMPARE(price->text(), text);
    QCOMPARE(f.state.mat_prod.at(0).valor, valor);
}

// Each row is typed key by key, so a refused key drops out alone and the keys after it still
// count. This is why a row can end with a text that was never typed as a whole.
void TestPriceEntry::storedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("valor");

    QTest::newRow("point") << "12.5"
                           << "12.5" << 12.5;
    QTest::newRow("comma") << "12,5"
                           << "12,5" << 12.5;
    // A second separator, "," or ".", is refused: the number rules would read it into the digits.
    QTest::newRow("second comma refused") << "1,2,3"
                                          << "1,23" << 1.23;
    // A "." followed by exactly three digits was a thousands separator once a "," comes: a
    // Brazilian types "1.234,56" and means 1234,56.
    QTest::newRow("comma after thousands point") << "1.234,5"
                                                 << "1234,5" << 1234.5;
    // Two digits after the point do not make a thousands group, so the point stays a decimal
    // separator. The comma is refused and the 4 lands as the third decimal: 1.234.
    QTest::newRow("comma after point and two digits refused") << "1.23,4"
                                                              << "1.234" << 1.234;
    QTest::newRow("comma after point and four digits refused") << "1.2345,"
                                                               << "1.2345" << 1.2345;
    QTest::newRow("comma after one decimal refused") << "1,5,"
                                                     << "1,5" << 1.5;
    // The thousands reading works in one direction: a point after a comma is refused. The 5 then
    // fills the fourth decimal and the 6 is a fifth, so "1,234.56" ends as 1,2345.
    QTest::newRow("point after comma refused") << "1,234.56"
                                               << "1,2345" << 1.2345;
    QTest::newRow("thousands point then comma") << "1.234,56"
                                                << "1234,56" << 1234.56;
    QTest::newRow("thousands point, comma, four decimals") << "12.990,1234"
                                                           << "12990,1234" << 12990.1234;
    // Eleven integer digits at most, so that the text shown for the price reads back to it.
    QTest::newRow("25 digits, 11 taken") << "1234567890123456789012345"
                                         << "12345678901" << 12345678901.0;
}

void TestPriceEntry::storedValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, valor);

    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    f.type(typed);
    QCOMPARE(f.c().vr_unitario->text(), shown);
    QCOMPARE(f.state.mat_prod.at(0).valor, valor);
}

// Besides plain characters, the rows hold editing shortcuts that a line edit would normally act
// on. These have to be stopped too, because each could change the text without passing through the
// character rules.
void TestPriceEntry::refusedKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier);
    QTest::newRow("blank") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("minus") << int(Qt::Key_Minus) << int(Qt::NoModifier);
    QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier);
}

void TestPriceEntry::refusedKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    // The clipboard holds valid digits on purpose. If Ctrl+V got through, the 99 would replace the
    // selected 1 and the text would become "992".
    QApplication::clipboard()->setText(QStringLiteral("99"));
    f.type("12");
    QLineEdit* price = f.c().vr_unitario;
    // With the 1 selected, a key that is refused too late shows up: cutting, or deleting the
    // selection before the check, would leave "2" in place of "12".
    price->setSelection(0, 1);
    f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(price->text(), QStringLiteral("12"));
    QCOMPARE(f.state.mat_prod.at(0).valor, 12.0);
    // Refused, and told why.
    QCOMPARE(f.c().StatusBar1->currentMessage(),
             QStringLiteral("O preço aceita uma vírgula e até quatro casas decimais."));
}

// A pasted "0.125" could mean 0,125 or 125, because a point before exactly three digits may be a
// decimal or a thousands separator. The paste is refused whole, the blank and the zero stay, and
// the message offers both ways of writing it.
void TestPriceEntry::refusedPasteSaysWhy()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QLineEdit* price = f.c().vr_unitario;
    QApplication::clipboard()->setText(QStringLiteral("0.125"));
    price->paste();
    QCOMPARE(price->text(), QStringLiteral(" "));
    QCOMPARE(f.state.mat_prod.at(0).valor, 0.0);
    QCOMPARE(f.c().StatusBar1->currentMessage(),
             QStringLiteral("preço ambíguo: escreva com vírgula (0,125) ou sem ponto (125)"));
}

// Rows may type, paste, or do both in that order. "text" is what the edit holds before Enter and
// "shown" what Enter makes of it: four decimals, padded with blanks on the left to nine
// characters. So 10 becomes "  10,0000", with two blanks, while longer prices get no padding.
void TestPriceEntry::pastedAndTypedReadBack_data()
{
    QTest::addColumn<bool>("caretAtStart"); // the caret put before the blank, as a mouse click does
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted"); // empty: nothing pasted
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("shown"); // after Enter, which must not change the value

    QTest::newRow("twenty nines") << false << "99999999999999999999"
                                  << ""
                                  << "99999999999" << 99999999999.0 << "99999999999,0000";
    // Eleven integer digits and four decimals make fifteen significant digits, the number a double
    // is sure to carry from decimal text and back. A longer limit could show a price other than
    // the one typed.
    QTest::newRow("largest price") << false << "99999999999,9999"
                                   << ""
                                   << "99999999999,9999" << 99999999999.9999 << "99999999999,9999";
    // The blank is not selected in this row, so typing does not replace it. It must still be gone
    // from the text once digits arrive.
    QTest::newRow("typed before the blank") << true << "1,5"
                                            << ""
                                            << "1,5" << 1.5 << "   1,5000";
    QTest::newRow("pasted exponent") << false << ""
                                     << "1E400"
                                     << " " << 0.0 << "   0,0000";
    QTest::newRow("pasted negative") << false << ""
                                     << "-5"
                                     << " " << 0.0 << "   0,0000";
    // A paste is read as the spreadsheet import reads a cell.
    QTest::newRow("pasted thousands and decimals") << false << ""
                                                   << "1.234,56"
                                                   << "1234,56" << 1234.56 << "1234,5600";
    // Pasting takes the number out of the cell and writes it anew, so the currency sign and the
    // zero decimals vanish and "10" is left.
    QTest::newRow("pasted currency") << false << ""
                                     << "R$ 10,00"
                                     << "10" << 10.0 << "  10,0000";
    QTest::newRow("pasted ambiguous point") << false << ""
                                            << "0.125"
                                            << " " << 0.0 << "   0,0000";
    // Typing a fifth decimal loses that one key, but a paste with too many digits is refused as a
    // whole. Cutting it short would store a price that differs from the one copied. The
    // twelve-digit row follows the same rule.
    QTest::newRow("pasted five decimals") << false << ""
                                          << "0,12345"
                                          << " " << 0.0 << "   0,0000";
    QTest::newRow("pasted twelve digits") << false << ""
                                          << "123456789012"
                                          << " " << 0.0 << "   0,0000";
    QTest::newRow("pasted price") << false << ""
                                  << "1234,5678"
                                  << "1234,5678" << 1234.5678 << "1234,5678";
    // Typed key by key, "12.5" is accepted with its point, but as a paste it is refused and the
    // edit keeps its blank.
    QTest::newRow("pasted with point") << false << ""
                                       << "12.5"
                                       << " " << 0.0 << "   0,0000";
    QTest::newRow("pasted cell with tab and line end") << false << ""
                                                       << "\t7,25\r\n"
                                                       << "7,25" << 7.25 << "   7,2500";
    // The paste goes in at the caret and joins what is there, so 1 and 23 give 123.
    QTest::newRow("pasted after typed digits") << false << "1"
                                               << "23"
                                               << "123" << 123.0 << " 123,0000";
    // In this row and the two after it the edit already holds a price, and the limits cover the
    // joined text. A 6 is a fine price alone, but behind "1,2345" it would be a fifth decimal, so
    // the old text stays.
    QTest::newRow("pasted second separator") << false << "1,5"
                                             << ",5"
                                             << "1,5" << 1.5 << "   1,5000";
    QTest::newRow("pasted digit past the decimal limit") << false << "1,2345"
                                                         << "6"
                                                         << "1,2345" << 1.2345 << "   1,2345";
    QTest::newRow("pasted digit past the integer limit") << false << "12345678901"
                                                         << "2"
                                                         << "12345678901" << 12345678901.0 << "12345678901,0000";
}

void TestPriceEntry::pastedAndTypedReadBack()
{
    QFETCH(bool, caretAtStart);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(double, valor);
    QFETCH(QString, shown);

    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QLineEdit* price = f.c().vr_unitario;
    // openProducts() leaves the blank selected, so the selection has to go before the caret is
    // moved to the front of it.
    if (caretAtStart) {
        price->deselect();
        price->setCursorPosition(0);
    }
    f.type(typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        price->paste();
    }
    QCOMPARE(price->text(), text);
    QCOMPARE(f.state.mat_prod.at(0).valor, valor);

    // Enter may rewrite the text but not the value, so the same valor is compared before and after
    // it.
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(price->text(), shown);
    QCOMPARE(f.state.mat_prod.at(0).valor, valor);
    // Leaving the screen empties mat_prod. The check matters for what follows: the value compared
    // after reopening must have been loaded again and cannot be left over in memory.
    f.c().volta->click();
    QVERIFY(f.state.mat_prod.isEmpty());
    // The saved price reads back as typed: opened again, the same text and value.
    QVERIFY(f.openProducts());
    // A zero price shows as "   0,0000" after Enter, yet comes back as the single blank when the
    // products are opened again.
    QCOMPARE(price->text(), valor > 0 ? shown : QStringLiteral(" "));
    QCOMPARE(f.state.mat_prod.at(0).valor, valor);
}

void TestPriceEntry::enterFillsDecimalsAndMovesOn()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    f.type("7");
    f.key(Qt::Key_Return);
    QCOMPARE(f.focus(), c.marca);
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("   7,0000"));
    QCOMPARE(f.state.mat_prod.at(0).valor, 7.0);

    // Enter on a product without a price writes its zero out.
    c.prox->click();
    f.key(Qt::Key_Return);
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("   0,0000"));
    QCOMPARE(f.focus(), c.marca);
}

// Fills in two products without the mouse. Enter goes from price to brand, from brand to the
// next-product button, and on that button it moves to the following product's price, closing the
// loop.
void TestPriceEntry::enterWalksThroughProducts()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    f.type("1");
    f.key(Qt::Key_Return);
    f.type("A");
    f.key(Qt::Key_Return);
    QCOMPARE(f.focus(), c.prox);
    f.key(Qt::Key_Return); // the focused button is clicked
    QCOMPARE(c.prod->text(), QStringLiteral("CADERNO"));
    QCOMPARE(f.focus(), c.vr_unitario);
    f.type("2");
    // Key_Enter is the key on the numeric pad, a different code from Key_Return, and both must
    // move on.
    f.key(Qt::Key_Enter);
    f.type("B");
    f.key(Qt::Key_Return);
    // "Próximo" is disabled on the last product.
    QCOMPARE(f.focus(), c.volta);
    // Space presses the focused button, which leaves the screen and saves. The saved lines use a
    // point and four decimals whatever separator the screen shows, so the typed 1 is written as
    // 1.0000.
    f.key(Qt::Key_Space);
    QVERIFY(!c.cidade->isHidden());
    QCOMPARE(f.dadosLines(),
             (QStringList{"10,1,CANETA AZUL,UNIDADE,250.000,A,1.0000", "20,1,CADERNO,CAIXA,3.000,B,2.0000"}));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestPriceEntry::escSavesAndLeaves_data()
{
    QTest::addColumn<bool>("inBrand");
    QTest::newRow("in the price") << false;
    QTest::newRow("in the brand") << true;
}

void TestPriceEntry::escSavesAndLeaves()
{
    QFETCH(bool, inBrand);

    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    // No Enter is pressed, so the text keeps its two decimals while the saved line has four: 3,25
    // on screen and 3.2500 in the file. Without a brand, the field stays empty between two commas,
    // so the price keeps its place in the line.
    f.type("3,25");
    if (inBrand) {
        f.key(Qt::Key_Tab);
        f.type("XYZ");
    }
    f.key(Qt::Key_Escape);
    QVERIFY(!c.cidade->isHidden());
    QVERIFY(c.vr_unitario->isHidden());
    QCOMPARE(f.state.tela_ajuda, 1);
    QCOMPARE(f.dadosLines().value(0), inBrand ? QStringLiteral("10,1,CANETA AZUL,UNIDADE,250.000,XYZ,3.2500")
                                              : QStringLiteral("10,1,CANETA AZUL,UNIDADE,250.000,,3.2500"));
    // The Esc itself went nowhere.
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("3,25"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Letters are raised to capitals as they are typed. Text beyond twenty characters is dropped at
// the edit, so what is seen equals what is stored.
void TestPriceEntry::brand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("lower case") << "marca x"
                                << "MARCA X"
                                << "MARCA X";
    // The edit takes no more than is stored.
    QTest::newRow("25 characters") << "abcdefghijklmnopqrstuvwxy"
                                   << "ABCDEFGHIJKLMNOPQRST"
                                   << "ABCDEFGHIJKLMNOPQRST";
}

void TestPriceEntry::brand()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    f.key(Qt::Key_Tab);
    QCOMPARE(f.focus(), f.c().marca);
    f.type(typed);
    QCOMPARE(f.c().marca->text(), shown);
    QCOMPARE(f.state.mat_prod.at(0).marca.toString(), stored);
    f.c().volta->click();
    // The brand sits just before the price in the saved line, and a product left without a price
    // is written with 0.0000.
    QCOMPARE(f.dadosLines().value(0), "10,1,CANETA AZUL,UNIDADE,250.000," + stored + ",0.0000");
}

// The saved line separates its fields by commas, so a comma inside the brand would shift the price
// to another field. Unlike the price edit, the brand does not refuse a paste as a whole: d,e"f
// loses the two characters and "DEF" is added.
void TestPriceEntry::brandRefusesCommaAndQuote()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QLineEdit* brand = f.c().marca;
    f.key(Qt::Key_Tab);
    f.type("A,B\"C");
    QCOMPARE(brand->text(), QStringLiteral("ABC"));
    QApplication::clipboard()->setText(QStringLiteral("d,e\"f"));
    brand->paste();
    QCOMPARE(brand->text(), QStringLiteral("ABCDEF"));
    QCOMPARE(f.state.mat_prod.at(0).marca.toString(), QStringLiteral("ABCDEF"));
    f.c().volta->click();
    QCOMPARE(f.dadosLines().value(0), QStringLiteral("10,1,CANETA AZUL,UNIDADE,250.000,ABCDEF,0.0000"));
}

void TestPriceEntry::brandPastedPastTheLimit()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    QLineEdit* brand = f.c().marca;
    f.key(Qt::Key_Tab);
    f.type("abc");
    // Three letters are there and 23 are pasted. The first 17 fit and the rest is cut, which ends
    // the text at T; the U typed afterwards finds the edit full.
    QApplication::clipboard()->setText(QStringLiteral("defghijklmnopqrstuvwxyz"));
    brand->paste();
    QCOMPARE(brand->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QCOMPARE(f.state.mat_prod.at(0).marca.toString(), brand->text());
    f.type("u");
    QCOMPARE(brand->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
}

void TestPriceEntry::inputMethodKeys()
{
    // Dead keys of an ABNT2 keyboard arrive as input-method commits and pass the same filters.
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    commit(c.vr_unitario, QStringLiteral("á"));
    QCOMPARE(c.vr_unitario->text(), QStringLiteral(" "));
    commit(c.vr_unitario, QStringLiteral("5"));
    QCOMPARE(c.vr_unitario->text(), QStringLiteral("5"));
    QCOMPARE(f.state.mat_prod.at(0).valor, 5.0);
    f.key(Qt::Key_Tab);
    // The commit brings several characters at once, so the filter has to work inside the string:
    // the comma is dropped, and the accented letters are kept and raised to capitals.
    commit(c.marca, QStringLiteral("ção,"));
    QCOMPARE(c.marca->text(), QStringLiteral("ÇÃO"));
    QCOMPARE(f.state.mat_prod.at(0).marca.toString(), QStringLiteral("ÇÃO"));
}

// The total is recomputed on every change of the price, not on Enter. With a quantity of 2, a
// price of 0,125 gives 0,25; Backspace leaves 0,12 and the total becomes 0,24.
void TestPriceEntry::totalFollowsPrice()
{
    WindowFixture f;
    f.setProducts({WindowFixture::product(10, "CANETA", "UN", "2.000")});
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    f.type("0,125");
    QCOMPARE(c.vr_total->text(), QStringLiteral("0,25"));
    QCOMPARE(c.vr_total->statusTip(), QStringLiteral("Valor total ofertado: R$ 0,25"));
    f.key(Qt::Key_Backspace);
    QCOMPARE(c.vr_total->text(), QStringLiteral("0,24"));
}

// Supplies main() with the application object that widgets need. The .moc include has to stay
// below, because a class with Q_OBJECT declared in a .cpp file gets its generated code through it.
QTEST_MAIN(TestPriceEntry)
#include "tst_priceentry.moc"
