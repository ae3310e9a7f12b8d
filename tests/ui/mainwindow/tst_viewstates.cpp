/*
 * Opens the main window and checks, view by view, which controls are shown, which menu items are
 * enabled, where the focus sits, how keys act and which hint the status bar gives. A test builds
 * its own WindowFixture, calls open(), reaches a view through menu actions, clicks or keys, and
 * then compares object names with the lists in the anonymous namespace. Where a step raises a
 * message box, the answer is queued on f.prompter before that step, and prompter.done() is asked
 * afterwards. Tests with a _data partner run once per row, each time on a fresh fixture, so no row
 * depends on another.
 */
#include "support/WindowFixture.h"

#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Asks isHidden() rather than isVisible(), so a control counts by its own show or hide state even
// if the window is not on screen. Only direct children are taken, which keeps inner widgets such
// as the viewport of a text box out of the list. The result is sorted because findChildren follows
// creation order; compare it with a sorted() list.
QStringList visibleControls(MainWindow& w)
{
    QStringList names;
    for (QWidget* child : w.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            names << child->objectName();
    }
    names.sort();
    return names;
}

// Keeps the order of topLevelItems() and does not sort, so a comparison with kAllItems checks the
// order of the items as well.
QStringList enabledItems(const MainWindowControls& c)
{
    QStringList names;
    for (QAction* item : c.topLevelItems()) {
        if (item->isEnabled())
            names << item->objectName();
    }
    return names;
}

// Takes the list by value so that the shared constants can be passed in and stay as they are.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// These view lists are grouped for reading, not sorted: pass them through sorted() before
// comparing with visibleControls(). StatusBar1 is in each of them because the status bar stays in
// all views.
const QStringList kHeaderView{"cidade", "fornecedor", "processo", "tipo", "cnpj_cpf", "StatusBar1"};
const QStringList kProductView{"l_cod",       "cod",      "Cont_prod", "l_prod",     "prod",
                               "l_un",        "unid",     "l_quan",    "quant",      "l_vr_unitario",
                               "vr_unitario", "l_marca",  "marca",     "l_vr_total", "vr_total",
                               "desc",        "anterior", "prox",      "volta",      "StatusBar1"};
// Search by code and search by name show the same controls; the rows in views_data() tell them
// apart by tela_ajuda, 3 against 4.
const QStringList kSearchView{"lab_cod_ent", "ed_cod_ent", "bt_busca_prd_nome", "StatusBar1"};
// Must stay in menu order, since enabledItems() is compared with it unsorted.
const QStringList kAllItems{"Cotao1", "Relatrios1", "Recomear1", "Fornecedor1", "Ajuda1", "Sair1"};

} // namespace

// QtTest runs the private slots in the order declared and calls a slot named x_data first to fill
// the table for x.
class TestViewStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void views_data();
    void views();
    void leftViewTakesNoKeys_data();
    void leftViewTakesNoKeys();
    void tabOrder_data();
    void tabOrder();
    void shortcuts_data();
    void shortcuts();
    void accessKeys();
    void statusHints();
    void statusHintAfterKeyboardMenu();
    void statusHintOnBlankMenuBar();
    void noTooltips();
};

void TestViewStates::initTestCase()
{
    // Windows come and go with each test row, and Ctrl+S closes one on purpose. By default the
    // last window closing makes the application quit, which would disturb the rows that still need
    // its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestViewStates::views_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("items");
    // An empty name means that no control of the expected view may hold the focus.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("tela_ajuda");

    QTest::newRow("header") << "header" << kHeaderView << kAllItems << "" << 1;
    QTest::newRow("product") << "product" << kProductView << QStringList{"Ajuda1"} << "vr_unitario" << 2;
    QTest::newRow("search by code") << "code" << kSearchView << QStringList{"Ajuda1"} << "ed_cod_ent" << 3;
    QTest::newRow("search by name") << "name" << kSearchView << QStringList{"Ajuda1"} << "ed_cod_ent" << 4;
    // Help lies over the view it was called from: the controls beneath stay unhidden, so the
    // expected list is that view plus Memo1, and the enabled items and tela_ajuda are those of the
    // view below.
    QTest::newRow("help over header") << "help header" << (kHeaderView + QStringList{"Memo1"}) << kAllItems << "Memo1"
                                      << 1;
    QTest::newRow("help over product") << "help product" << (kProductView + QStringList{"Memo1"})
                                       << QStringList{"Ajuda1"} << "Memo1" << 2;
    QTest::newRow("help over search") << "help code" << (kSearchView + QStringList{"Memo1"}) << QStringList{"Ajuda1"}
                                      << "Memo1" << 3;
    // The two ways back differ in tela_ajuda: volta sets it to 1 again, while Esc in the search
    // leaves the 3 of the search by code.
    QTest::newRow("back from product") << "voltar" << kHeaderView << kAllItems << "" << 1;
    QTest::newRow("back from search") << "esc code" << kHeaderView << kAllItems << "" << 3;
}

// The view text is read as a small script: its ending picks the view to open, a leading "help"
// puts the help on top, and "voltar" or "esc code" leave again. "help product", for example, opens
// the products and then triggers Ajuda1. The steps must run in this order, as help and the ways
// back act on the view already open.
void TestViewStates::views()
{
    QFETCH(QString, view);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, items);
    QFETCH(QString, focus);
    QFETCH(int, tela_ajuda);

    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    if (view.endsWith("product") || view == "voltar")
        QVERIFY(f.openProducts());
    if (view.endsWith("code") || view == "esc code")
        c.Cotaopelocdigo1->trigger();
    if (view == "name")
        c.Cotaopelonome1->trigger();
    if (view.startsWith("help"))
        c.Ajuda1->trigger();
    if (view == "voltar")
        c.volta->click();
    if (view == "esc code")
        f.key(Qt::Key_Escape);

    QCOMPARE(visibleControls(f.window()), sorted(visible));
    QCOMPARE(enabledItems(c), items);
    QCOMPARE(f.state.tela_ajuda, tela_ajuda);
    // Either nothing has the focus or a visible widget outside the view's list has it. The null
    // test has to come first because f.focus() is dereferenced after it.
    if (focus.isEmpty())
        QVERIFY(!f.focus() || (f.focus()->isVisible() && !visible.contains(f.focus()->objectName())));
    else
        QCOMPARE(f.focus()->objectName(), focus);
    // The submenu items are never disabled one by one.
    for (QAction* item : {c.Cotao2, c.Cotaopelocdigo1, c.Cotaopelonome1, c.Exportarplanilha1, c.Importarplanilha1,
                          c.Precosanteriores1, c.Listagem1, c.Conferncia1, c.Propostafinal1})
        QVERIFY(item->isEnabled());
    QVERIFY(!f.progress.visible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestViewStates::leftViewTakesNoKeys_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Voltar by Enter") << "volta";
    QTest::newRow("Esc in the price") << "price";
    QTest::newRow("Esc in the brand") << "brand";
    QTest::newRow("search not found by Enter") << "search";
    QTest::newRow("Esc in the help over the header") << "help";
}

// Leaves a view in the way the row names, then types four keys into the header view and checks
// that screen, menu, stored file and state did not move.
void TestViewStates::leftViewTakesNoKeys()
{
    // The control that had the focus is hidden with its view: the keys typed next in the header
    // view must not reach it (a hidden "Voltar" or "Buscar produto" clicked again).
    QFETCH(QString, way);

    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    // All three rows begin with a 5 typed into the price, so the view is left with an edit under
    // way. The rows then differ in the control that holds the focus at the end: volta, the price
    // or the brand, which is one Tab further.
    if (way == "volta" || way == "price" || way == "brand") {
        QVERIFY(f.openProducts());
        f.type("5");
        if (way == "volta")
            c.volta->setFocus();
        if (way == "brand")
            f.key(Qt::Key_Tab);
        f.key(way == "volta" ? Qt::Key_Return : Qt::Key_Escape);
    } else if (way == "search") {
        c.Cotaopelocdigo1->trigger();
        f.type("99");
        // Queued before the Return presses because one of them raises the message; the text
        // repeats the number typed, 99.
        f.prompter.expect(MessageKind::Error, "O Código 99\rnão foi encontrado!");
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);
    } else {
        c.Ajuda1->trigger();
        f.key(Qt::Key_Escape);
    }
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(!c.cidade->isHidden());
    // Read only after the view has been left, so that whatever leaving wrote is part of the
    // reference and only the four keys below can cause a difference.
    const QByteArray dados = f.medium.bytes("dados.cot");

    // Space would click a button that still had the focus, and 7 would end up in an edit that
    // still had it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_7})
        f.key(key);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(visibleControls(f.window()), sorted(kHeaderView));
    QCOMPARE(enabledItems(c), kAllItems);
    QCOMPARE(f.medium.bytes("dados.cot"), dados);
    // In the header view mat_prod has to be empty, whichever way led there.
    QVERIFY(f.state.mat_prod.isEmpty());
    QVERIFY(!f.focus() || f.focus()->isVisible());
}

// Each order ends with the name it starts with, which shows that the chain closes and that no
// further control takes part. On the first product anterior is missing from it.
void TestViewStates::tabOrder_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("order");

    // Only visible and enabled controls take part; the description box is no tab stop.
    QTest::newRow("first product") << "first" << QStringList{"vr_unitario", "marca", "prox", "volta", "vr_unitario"};
    QTest::newRow("middle product") << "middle"
                                    << QStringList{"vr_unitario", "marca", "prox", "anterior", "volta", "vr_unitario"};
    QTest::newRow("search") << "search" << QStringList{"ed_cod_ent", "bt_busca_prd_nome", "ed_cod_ent"};
}

// Starts from the control that has the focus once the view is open and presses Tab once for each
// further name: the five names of the first product take four presses.
void TestViewStates::tabOrder()
{
    QFETCH(QString, view);
    QFETCH(QStringList, order);

    WindowFixture f;
    // Three products are the fewest that have a middle one: a single click on prox reaches the
    // second, where both prox and anterior are enabled.
    f.setNumberedProducts(3);
    QVERIFY(f.open());
    if (view == "search") {
        f.c().Cotaopelocdigo1->trigger();
    } else {
        QVERIFY(f.openProducts());
        if (view == "middle")
            f.c().prox->click();
    }
    QStringList visited{f.focus()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        f.key(Qt::Key_Tab);
        visited << f.focus()->objectName();
    }
    QCOMPARE(visited, order);
}

// Crosses four views with six keys into 24 rows. "header Ctrl+E" expects the question of
// recomecar, while "product Ctrl+E" expects nothing because the item is disabled there.
void TestViewStates::shortcuts_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");

    const struct
    {
        const char* view;
        bool commands; // the menu's commands are enabled there
    } views[] = {{"header", true}, {"product", false}, {"brand", false}, {"search", false}};
    for (const auto& v : views) {
        // Ctrl+C must do nothing even with the focus in an edit, where QLineEdit would copy by
        // itself.
        QTest::addRow("%s Ctrl+C", v.view) << v.view << int(Qt::Key_C) << "nothing";
        QTest::addRow("%s Ctrl+R", v.view) << v.view << int(Qt::Key_R) << "nothing";
        QTest::addRow("%s Ctrl+E", v.view) << v.view << int(Qt::Key_E) << (v.commands ? "recomecar" : "nothing");
        QTest::addRow("%s Ctrl+F", v.view) << v.view << int(Qt::Key_F) << (v.commands ? "fornecedor" : "nothing");
        QTest::addRow("%s Ctrl+S", v.view) << v.view << int(Qt::Key_S) << (v.commands ? "sair" : "nothing");
        // Help is expected in all four views, as Ajuda1 stays enabled, and it must win over the
        // select-all that QLineEdit ties to Ctrl+A.
        QTest::addRow("%s Ctrl+A", v.view) << v.view << int(Qt::Key_A) << "help";
    }
}

void TestViewStates::shortcuts()
{
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(QString, effect);

    WindowFixture f;
    f.setProducts({WindowFixture::product(10, "CANETA", "UNIDADE", "1.000", "XPTO", "1.5000")});
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    if (view == "product" || view == "brand")
        QVERIFY(f.openProducts());
    if (view == "brand")
        f.key(Qt::Key_Return);
    if (view == "search") {
        c.Cotaopelonome1->trigger();
        f.type("CAN");
    }
    // Null when the focus is not in a line edit, as in the header view; the text comparison below
    // is then skipped.
    QLineEdit* edit = qobject_cast<QLineEdit*>(f.focus());
    const QString textBefore = edit ? edit->text() : QString();
    const QStringList visibleBefore = visibleControls(f.window());
    const QByteArray dadosBefore = f.medium.bytes("dados.cot");

    // Both questions are answered with Cancel, so the view and dados.cot can be expected unchanged
    // afterwards.
    if (effect == "recomecar")
        f.prompter.expect(MessageKind::Confirmation, "Voce deseja limpar todas as cotações?", MessageAnswer::Cancel);
    if (effect == "fornecedor")
        f.prompter.expect(MessageKind::Confirmation, "Deseja alterar dados do fornecedor?", MessageAnswer::Cancel);
    f.key(Qt::Key(key), Qt::ControlModifier);

    if (effect == "sair") {
        QVERIFY(!f.window().isVisible());
    } else if (effect == "help") {
        QVERIFY(!c.Memo1->isHidden());
        QCOMPARE(f.focus(), c.Memo1);
        // Outside the header view only the first character of so short a help text is left.
        QCOMPARE(c.Memo1->toPlainText(), view == "header" ? QStringLiteral("AJUDA\n") : QStringLiteral("A"));
    } else {
        // Reached by "nothing" and also by the two cancelled questions: in each case the view must
        // look as it did before the key.
        QVERIFY(f.window().isVisible());
        QCOMPARE(visibleControls(f.window()), visibleBefore);
    }
    // This is still the edit from before the key, even if the focus has since gone to Memo1.
    if (edit) {
        // Neither selected, copied over, cut nor pasted into.
        QCOMPARE(edit->text(), textBefore);
    }
    // Holds for all effects, so closing the window with Ctrl+S must not write to the file either.
    QCOMPARE(f.medium.bytes("dados.cot"), dadosBefore);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Walks through the Alt keys in one window: help from the header view, the products from the
// opened menu, and then the keys of disabled items.
void TestViewStates::accessKeys()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();

    f.key(Qt::Key_A, Qt::AltModifier);
    QVERIFY(!c.Memo1->isHidden());

    // Alt+C opens "Cotação"; C in it starts "Cotação Geral", which hides the help.
    f.key(Qt::Key_C, Qt::AltModifier);
    // The popup is waited for, and the next key goes to the menu itself, because an open popup
    // takes the keyboard.
    QTRY_VERIFY(QApplication::activePopupWidget() == c.cotacaoMenu);
    QTest::keyClick(c.cotacaoMenu, Qt::Key_C);
    QTRY_VERIFY(!c.vr_unitario->isHidden());
    QVERIFY(c.Memo1->isHidden());

    // In the product view only "Ajuda" answers its access key.
    f.key(Qt::Key_F, Qt::AltModifier);
    f.key(Qt::Key_S, Qt::AltModifier);
    // Alt+F and Alt+S belong to disabled items here: no menu opens, no question is raised and the
    // window stays open.
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(f.window().isVisible());
    QVERIFY(!c.vr_unitario->isHidden());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

// Follows the hint in statusPanel as the pointer and the menu highlight move. Checks after a
// pointer move use QTRY_COMPARE, since the hint may need the event loop to run; those after a
// direct call or a typed key use QCOMPARE and so demand the hint at once.
void TestViewStates::statusHints()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QLabel* status = c.statusPanel;
    QCOMPARE(status->width(), 420);

    QTest::mouseMove(c.cidade, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));

    // While a menu item is highlighted its hint shows, then the control's again.
    c.relatoriosMenu->popup(f.window().mapToGlobal(QPoint(300, 250)));
    QTRY_VERIFY(c.relatoriosMenu->isVisible());
    c.relatoriosMenu->setActiveAction(c.Propostafinal1);
    QCOMPARE(status->text(), QStringLiteral("Impressão da proposta dinal de preços"));
    c.relatoriosMenu->hide();
    QCOMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    // The popup may have taken the activation, so the window is made active again before keys are
    // typed into it.
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));

    QVERIFY(f.openProducts());
    QTest::mouseMove(c.vr_unitario, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Digite aqui o seu preço unitário"));
    QTest::mouseMove(c.cod, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Código do produto: 10"));

    // A hint changed by a handler shows under a pointer that does not move.
    QTest::mouseMove(c.vr_total, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Valor total ofertado: R$ 0,00"));
    c.vr_unitario->setFocus();
    f.type("2");
    // A unit price of 2 gives 500,00, which is 250 units of the fixture's first product.
    QCOMPARE(status->text(), QStringLiteral("Valor total ofertado: R$ 500,00"));

    // A disabled control shows its hint too.
    f.window().proxClick();
    // One step forward is enough to reach the last product, where prox is disabled.
    QVERIFY(!c.prox->isEnabled());
    QTest::mouseMove(c.anterior, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Clique aqui para voltar para o produto anterior"));
    QTest::mouseMove(c.prox, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Clique aqui para ir para o próximo produto"));
    f.window().anteriorClick();

    // Hidden under the pointer: the hint of what lies beneath, the window's.
    QTest::mouseMove(c.prox, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Clique aqui para ir para o próximo produto"));
    // Hides prox while the pointer rests on it; no mouse move follows, so the hint has to change
    // by itself.
    c.volta->click();
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestViewStates::statusHintAfterKeyboardMenu()
{
    // A menu item's hint shows only while the item is highlighted, also when the keyboard did it.
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QLabel* status = c.statusPanel;
    QTest::mouseMove(c.cidade, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));

    // "Ajuda" started by its access key.
    f.key(Qt::Key_A, Qt::AltModifier);
    QVERIFY(!c.Memo1->isHidden());
    f.key(Qt::Key_Escape);
    QTest::mouseMove(c.fornecedor, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));

    // "Cotação" opened by its access key, walked with an arrow, then left with Esc.
    f.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == c.cotacaoMenu);
    // The menu opens by key with its first item highlighted, so one Down lands on the second,
    // Cotaopelocdigo1.
    QTest::keyClick(c.cotacaoMenu, Qt::Key_Down);
    QCOMPARE(status->text(), QStringLiteral("Encontrar um produto pelo seu código"));
    QTest::keyClick(c.cotacaoMenu, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // The first Esc closes the popup but leaves the menu bar in keyboard mode; this second one
    // leaves the bar too.
    f.key(Qt::Key_Escape);
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    QTest::mouseMove(c.cidade, QPoint(6, 6));
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    QVERIFY(c.Memo1->isHidden());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestViewStates::statusHintOnBlankMenuBar()
{
    // The pointer moving off an item onto the empty part of the menu bar highlights nothing: the
    // hint is the window's again, not the last item's.
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QLabel* status = c.statusPanel;
    QMenuBar* bar = f.window().menuBar();
    // Five pixels from the right edge at half height. The check below makes sure that no item
    // reaches that far, or the test would prove nothing.
    const QPoint blank(bar->width() - 5, bar->height() / 2);
    QVERIFY(bar->actionAt(blank) == nullptr);

    // The offscreen pointer only enters and leaves widgets; the moves over the bar are sent here.
    auto moveTo = [bar](const QPoint& at) {
        QTest::mouseMove(bar, at);
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    };
    moveTo(bar->actionGeometry(c.Ajuda1).center());
    QTRY_COMPARE(status->text(), QStringLiteral("Clique aqui para exibir a ajuda"));
    moveTo(blank);
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    // Going on to a second item shows that the highlight, and its hint, still work after the blank
    // part.
    moveTo(bar->actionGeometry(c.Sair1).center());
    QTRY_COMPARE(status->text(), QStringLiteral("Clique aqui para sair do sistema"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestViewStates::noTooltips()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    // The casts give the braced list one element type, as QLineEdit* and QPushButton* have no
    // common type to deduce.
    for (QWidget* control : {static_cast<QWidget*>(c.vr_unitario), static_cast<QWidget*>(c.prox)}) {
        const QPoint at(5, 5);
        // Sends the tooltip request directly rather than waiting for the pointer to rest long
        // enough.
        QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &help);
        QTest::qWait(50);
        const auto tips = QApplication::topLevelWidgets();
        // The widget that Qt shows tooltips in is a private class, so it can only be recognised by
        // its class name.
        for (QWidget* top : tips)
            QVERIFY2(!(top->isVisible() && top->inherits("QTipLabel")), "a tooltip appeared");
    }
}

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here as
// well.
QTEST_MAIN(TestViewStates)
#include "tst_viewstates.moc"
