/*
 * Drives the search for a product through the application's window and checks the view, menu and
 * state it ends in. A menu action opens the search view, text is typed into ed_cod_ent, and
 * bt_busca_prd_nome runs the search, which ends in the product view or, after an error box, in the
 * header view. Each window test builds its own fixture, which holds the state, the files and the
 * recorded boxes and progress. An expected box has to be announced to the prompter before the
 * click that raises it. The conversion of typed text to a code is also tested alone, through the
 * global searchedCode().
 */
#include "support/WindowFixture.h"

#include "common/CommandError.h"
#include "products/ProductLookup.h"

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

const QString kCode = QStringLiteral("C");

// Unit and quantity are fixed, so rows differ only in the two fields a search can match.
QString product(int codigo, const QString& nome)
{
    return WindowFixture::product(codigo, nome, QStringLiteral("UNIDADE"), QStringLiteral("1.000"));
}

// Measures whether the menu is usable: the tests expect 6 once the header view is back.
int enabledCount(const MainWindowControls& c)
{
    int count = 0;
    for (QAction* item : c.topLevelItems())
        count += item->isEnabled() ? 1 : 0;
    return count;
}

} // namespace

class TestProductSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchedCode_data();
    void searchedCode();
    void search_data();
    void search();
    void enterThenSearch();
    void escThenOtherSearch();
    void searchViewHidesHelp();
    void failedFirstLoadStaysInSearch();
    void failedSecondLoadReturnsToHeader();
    void foundProductReadsDescriptionsOnce();
};

void TestProductSearch::initTestCase()
{
    // Closing the last visible window would otherwise ask the application to quit, while later
    // tests still open windows of their own.
    QApplication::setQuitOnLastWindowClosed(false);
}

// An empty text is a valid 0, while a number out of range has no value at all. In the rows with
// valid false the codigo column is a filler that the test does not compare.
void TestProductSearch::searchedCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("codigo");

    QTest::newRow("digits") << "42" << true << 42;
    // Reading stops at the first character that is no digit, so "12A" gives 12.
    QTest::newRow("letter after") << "12A" << true << 12;
    QTest::newRow("blank in front") << " 12" << true << 12;
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("negative") << "-7" << true << -7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("one past the largest") << "2147483648" << false << 0;
    QTest::newRow("eleven digits") << "99999999999" << false << 0;
    // The letter does not rescue this one as it does "12A": the digits before it are already out
    // of range.
    QTest::newRow("long, then a letter") << "12345678901234567890X" << false << 0;
    // 1 * 16 + 15 = 31. "$", "0X" and "X" all introduce hexadecimal digits in these rows.
    QTest::newRow("hexadecimal") << "$1F" << true << 31;
    QTest::newRow("hexadecimal, largest") << "0X7FFFFFFF" << true << 2147483647;
    // Read up to the digit that overflows, these would look for 0x8000000 and 0xFFFFFFF.
    QTest::newRow("hexadecimal, one past the largest") << "$80000000" << false << 0;
    QTest::newRow("hexadecimal, too long") << "XFFFFFFFFFF" << false << 0;
}

void TestProductSearch::searchedCode()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, codigo);
    // The "::" is required: inside this class the plain name finds the test slot, not the function
    // under test.
    const std::optional<qint32> found = ::searchedCode(text);
    QCOMPARE(found.has_value(), valid);
    // An optional without a value must not be dereferenced.
    if (valid)
        QCOMPARE(*found, codigo);
}

// The typed column holds the text before the edit turns it to upper case, and row is the
// zero-based index of the product to be shown.
void TestProductSearch::search_data()
{
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row"); // -1: not found

    // Rows 3 and 9 both carry code 7, the others 100 + i, so a search that stopped at the first
    // match would show row 3 instead of 9.
    QStringList coded;
    for (int i = 0; i < 12; ++i)
        coded << product(i == 3 || i == 9 ? 7 : 100 + i, QStringLiteral("ITEM %1").arg(i));
    QTest::newRow("code repeated, last row wins") << coded << true << "7" << 9;
    QTest::newRow("code followed by a letter") << QStringList{product(5, "A"), product(12, "B")} << true << "12a" << 1;
    QTest::newRow("code after a blank") << QStringList{product(12, "A"), product(5, "B")} << true << " 12" << 0;
    // The empty text is read as code 0 and finds the product that has it, here in row 1.
    QTest::newRow("empty code looks for 0") << QStringList{product(5, "A"), product(0, "B")} << true << "" << 1;
    QTest::newRow("code not found") << QStringList{product(5, "A"), product(6, "B")} << true << "12a" << -1;
    QTest::newRow("empty code not found") << QStringList{product(5, "A")} << true << "" << -1;
    // 99999999999 wraps around to 1215752191 in 32 bits; its first nine digits are a code too.
    QTest::newRow("code too long does not wrap")
        << QStringList{product(1215752191, "A"), product(999999999, "B"), product(2147483647, "C")} << true
        << "99999999999" << -1;
    QTest::newRow("name, last match wins")
        << QStringList{product(1, "LAPIS"), product(2, "BORRACHA"),     product(3, "CANETA AZUL"), product(4, "CLIPS"),
                       product(5, "REGUA"), product(6, "CANETA PRETA"), product(7, "GRAMPO")}
        << false << "CANETA" << 5;
    // Typed as "fite a", searched as "FITE A", which lies inside "SULFITE A4": a match may start
    // mid-word and span a blank.
    QTest::newRow("name inside the name")
        << QStringList{product(1, "PAPEL SULFITE A4"), product(2, "CLIPS")} << false << "fite a" << 0;
    // The edit has turned the text into "CANETA", so a name stored in lower case does not match
    // even when typed exactly as stored.
    QTest::newRow("name is case-sensitive") << QStringList{product(1, "caneta azul")} << false << "caneta" << -1;
    // A plain substring test would find the empty text in every name, so this case needs its own
    // answer.
    QTest::newRow("empty name not found") << QStringList{product(1, "CANETA")} << false << "" << -1;
}

void TestProductSearch::search()
{
    QFETCH(QStringList, products);
    QFETCH(bool, byCode);
    QFETCH(QString, typed);
    QFETCH(int, row);

    WindowFixture f;
    f.setProducts(products);
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    (byCode ? c.Cotaopelocdigo1 : c.Cotaopelonome1)->trigger();
    QCOMPARE(f.focus(), c.ed_cod_ent);
    // tela_ajuda tells which help belongs to the view: 3 and 4 for the two searches, 2 for the
    // product view, 1 after leaving that view with volta.
    QCOMPARE(f.state.tela_ajuda, byCode ? 3 : 4);
    QCOMPARE(f.state.tipo_busca, byCode ? kCode : QStringLiteral("N"));
    f.type(typed);
    const QString shown = c.ed_cod_ent->text();
    QCOMPARE(shown, typed.toUpper());

    if (row < 0) {
        // The box repeats the text of the edit, not the code read from it: "12a" is reported as
        // "12A", although 12 was looked for.
        f.prompter.expect(MessageKind::Error, (byCode ? "O Código " : "O Nome ") + shown + "\rnão foi encontrado!");
    }
    c.bt_busca_prd_nome->click();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(!f.progress.visible());
    // The search controls go away whatever the result. isHidden() asks about the widget's own
    // flag, so it does not depend on the parent being visible.
    QVERIFY(c.ed_cod_ent->isHidden());
    QVERIFY(c.lab_cod_ent->isHidden());
    QVERIFY(c.bt_busca_prd_nome->isHidden());
    // Without a match the header view returns with the whole menu enabled and no products left in
    // memory.
    if (row < 0) {
        for (QAction* item : c.topLevelItems())
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        QVERIFY(!c.cidade->isHidden());
        QVERIFY(c.vr_unitario->isHidden());
        QCOMPARE(f.state.prod_sel, 0);
        QVERIFY(f.state.mat_prod.isEmpty());
        // The help still belongs to the search that was left.
        QCOMPARE(f.state.tela_ajuda, byCode ? 3 : 4);
        QCOMPARE(c.ed_cod_ent->text(), shown);
    } else {
        QCOMPARE(f.state.prod_atual, row);
        // The counter starts at 1 while prod_atual starts at 0: row 9 of 12 reads "10º de 12
        // produtos".
        QCOMPARE(c.Cont_prod->text(), QStringLiteral("%1º de %2 produtos").arg(row + 1).arg(products.size()));
        QCOMPARE(f.focus(), c.vr_unitario);
        QCOMPARE(f.state.tela_ajuda, 2);
        QCOMPARE(f.state.mat_prod.size(), products.size());
        c.volta->click();
        QCOMPARE(f.state.tela_ajuda, 1);
    }
}

// Enter in the edit only moves the focus to the button; it takes a second Enter there to search.
void TestProductSearch::enterThenSearch()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Cotaopelonome1->trigger();
    f.type("CADER");
    // Drops the progress recorded so far, so that the empty list below proves the first Enter
    // loaded nothing.
    f.progress.clear();
    f.key(Qt::Key_Return);
    QCOMPARE(f.focus(), c.bt_busca_prd_nome);
    QVERIFY(f.progress.events().isEmpty());
    QCOMPARE(c.ed_cod_ent->text(), QStringLiteral("CADER"));
    // Esc on the button does nothing.
    f.key(Qt::Key_Escape);
    QVERIFY(!c.bt_busca_prd_nome->isHidden());
    f.key(Qt::Key_Return);
    QCOMPARE(c.prod->text(), QStringLiteral("CADERNO"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Both searches share one edit, one label and one button. The second command therefore has to
// replace the geometry, fonts, texts and hints the first one set, or they would show through.
void TestProductSearch::escThenOtherSearch()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Cotaopelocdigo1->trigger();
    QCOMPARE(c.ed_cod_ent->geometry(), QRect(184, 120, 121, 41));
    QCOMPARE(c.ed_cod_ent->font().pixelSize(), 24);
    QCOMPARE(c.lab_cod_ent->font().pixelSize(), 18);
    QCOMPARE(c.lab_cod_ent->text(), QStringLiteral("Digite o código do produto desejado:"));
    QCOMPARE(c.ed_cod_ent->statusTip(),
             QStringLiteral("Digite o código do produto desejado:    Tecle Esc para voltar"));
    f.type("20x");
    f.key(Qt::Key_Escape);
    QVERIFY(c.ed_cod_ent->isHidden());
    QVERIFY(!c.ed_cod_ent->isEnabled());
    QVERIFY(!c.cidade->isHidden());
    QCOMPARE(f.state.tela_ajuda, 3);
    QCOMPARE(enabledCount(c), 6);

    c.Cotaopelonome1->trigger();
    QCOMPARE(f.focus(), c.ed_cod_ent);
    QCOMPARE(c.ed_cod_ent->text(), QStringLiteral("20X"));
    // The old text is kept but selected, so the next key typed replaces it.
    QCOMPARE(c.ed_cod_ent->selectedText(), QStringLiteral("20X"));
    QCOMPARE(c.ed_cod_ent->geometry(), QRect(50, 120, 300, 20));
    QCOMPARE(c.ed_cod_ent->font().pixelSize(), 14);
    QVERIFY(c.ed_cod_ent->font().bold());
    QCOMPARE(c.lab_cod_ent->font().pixelSize(), 14);
    QCOMPARE(c.lab_cod_ent->pos(), QPoint(48, 64));
    QCOMPARE(c.lab_cod_ent->text(), QStringLiteral("Digite parte do nome do produto desejado:"));
    // The label has to be resized after its text and font change, or it would keep the size made
    // for the other search.
    QCOMPARE(c.lab_cod_ent->size(), c.lab_cod_ent->sizeHint());
    QCOMPARE(c.ed_cod_ent->statusTip(), QStringLiteral("Digite parte do nome do produto desejado:"));
    QCOMPARE(c.bt_busca_prd_nome->geometry(), QRect(168, 184, 153, 49));
    QCOMPARE(f.state.tela_ajuda, 4);
    QCOMPARE(f.state.tipo_busca, QStringLiteral("N"));
}

void TestProductSearch::searchViewHidesHelp()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Ajuda1->trigger();
    QVERIFY(!c.Memo1->isHidden());
    c.Cotaopelocdigo1->trigger();
    QVERIFY(c.Memo1->isHidden());
    QCOMPARE(f.focus(), c.ed_cod_ent);
}

// The search's own load fails before the view is changed, so the user stays in the search and can
// try again or leave.
void TestProductSearch::failedFirstLoadStaysInSearch()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Cotaopelocdigo1->trigger();
    f.type("10");
    QFile::remove(f.medium.path() + "/regdes.txt");
    f.prompter.expect(MessageKind::Error, "File not found.");
    c.bt_busca_prd_nome->click();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(!f.progress.visible());
    // The view as the command left it: Esc still leads out.
    QVERIFY(!c.ed_cod_ent->isHidden());
    // Esc has to go to the edit: on the button it does nothing, as enterThenSearch() shows.
    c.ed_cod_ent->setFocus();
    f.key(Qt::Key_Escape);
    QVERIFY(!c.cidade->isHidden());
}

// Here the search itself succeeds and the load for the product view fails. The search view has
// been left by then, so the header view is where the user lands, with no rows kept.
void TestProductSearch::failedSecondLoadReturnsToHeader()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Cotaopelocdigo1->trigger();
    f.type("20");
    f.medium.faults().failNth(FaultyCalls::Call::OpenRead, 2, EACCES, QStringLiteral("dados.cot"));
    f.prompter.expect(MessageKind::Error, "File access denied.");
    c.bt_busca_prd_nome->click();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // Two reads prove that the fault hit the second load and not the search.
    QCOMPARE(f.medium.faults().count(FaultyCalls::Call::OpenRead, QStringLiteral("dados.cot")), 2);
    QVERIFY(!f.progress.visible());
    QVERIFY(!c.cidade->isHidden());
    QVERIFY(c.ed_cod_ent->isHidden());
    QVERIFY(c.vr_unitario->isHidden());
    QCOMPARE(enabledCount(c), 6);
    QVERIFY(f.state.mat_prod.isEmpty());
}

// The descriptions of a big bid are most of its load: the product found is shown with the lines
// read for the search, while its rows are read again as the product view reads them.
void TestProductSearch::foundProductReadsDescriptionsOnce()
{
    WindowFixture f;
    f.setProducts({product(10, "CANETA"), product(20, "LAPIS")});
    // The lines of product 20 lie on both sides of the one for product 10, so they have to be
    // gathered by code and not as one block.
    f.medium.putLines("regdes.txt", {"20,\"GRAFITE\"", "10,\"AZUL\"", "20,\"N 2\""});
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Cotaopelocdigo1->trigger();
    f.type("20");
    // The calls are counted from here on.
    f.medium.faults();
    c.bt_busca_prd_nome->click();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.faults().count(FaultyCalls::Call::OpenRead, QStringLiteral("regdes.txt")), 1);
    QCOMPARE(f.medium.faults().count(FaultyCalls::Call::OpenRead, QStringLiteral("dados.cot")), 2);
    QCOMPARE(f.state.prod_atual, 1);
    QCOMPARE(c.desc->toPlainText(), QStringLiteral(" GRAFITE N 2"));
    // All three lines are held, not just the two of the product found, which lets anterior show
    // the other product's description.
    QCOMPARE(f.state.qt_espec, 3);
    QCOMPARE(f.state.mat_tipop.size(), 3);
    c.anterior->click();
    QCOMPARE(c.desc->toPlainText(), QStringLiteral(" AZUL"));
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestProductSearch)
#include "tst_productsearch.moc"
