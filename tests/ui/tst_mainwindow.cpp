/*
 * Drives the main window through its menu, keys, pointer and supplier dialog, and compares the
 * controls, the shared state and the files on the medium with fixed expectations. Each test, and
 * each row of a table-driven one, works on a fixture of its own, so nothing carries over between
 * them. Messages are scripted on the fixture's prompter before the action that raises them, and
 * are checked at the end through done() and report(). Tests about a missing or changed supplier
 * construct the window themselves instead of calling open(), since they must arm a helper first or
 * replace the dialog.
 */
#include "support/WindowFixture.h"

#include "header/HeaderRecord.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// Looks only at the direct children of the central widget, so inner parts such as a text box's
// viewport do not appear in the list. isHidden() reports whether the control itself was hidden,
// which does not depend on the window being on screen. The names are sorted because the order of
// the children is of no interest here.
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

// The names keep the order of topLevelItems() and are not sorted, so an expected list has to
// follow that order too.
QStringList enabledItems(const MainWindowControls& c)
{
    QStringList names;
    for (QAction* item : c.topLevelItems()) {
        if (item->isEnabled())
            names << item->objectName();
    }
    return names;
}

// Takes the list by value: the caller's copy keeps its order.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Object names of the controls each view shows. Their order is free, as views() sorts them before
// comparing.
const QStringList kHeaderView{"cidade", "fornecedor", "processo", "tipo", "cnpj_cpf", "StatusBar1"};
const QStringList kProductView{"l_cod",    "cod",  "Cont_prod", "l_prod",   "prod",  "l_un",       "unid",
                               "l_quan",   "quant", "l_vr_unitario", "vr_unitario", "l_marca", "marca",
                               "l_vr_total", "vr_total", "desc", "anterior", "prox", "volta", "StatusBar1"};
const QStringList kSearchView{"lab_cod_ent", "ed_cod_ent", "bt_busca_prd_nome", "StatusBar1"};
// Unlike the views above, this list is compared unsorted and must stay in the order of the menu
// bar.
const QStringList kAllItems{"Cotao1", "Relatrios1", "Recomear1", "Fornecedor1", "Ajuda1", "Sair1"};

// The supplier dialog of a fresh medium, answered with Cancelar.
void cancelSupplierDialogWhenShown(bool& seen)
{
    // The dialog comes up while the window is being constructed and blocks that code, so the
    // answer has to come from a timer started beforehand. `seen` is held by reference and must
    // live until the dialog has been answered.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A modal window without this button is left alone and the polling goes on.
        if (auto* cancel = modal->findChild<QPushButton*>(QStringLiteral("btnCancelar"))) {
            seen = true;
            // The timer is stopped before the click, so it cannot fire again while the click is
            // handled. It is deleted later rather than at once, because this code runs inside its
            // own signal.
            timer->stop();
            timer->deleteLater();
            cancel->click();
        }
    });
    timer->start();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void controlDesign_data();
    void controlDesign();
    void menuTree_data();
    void menuTree();
    void headerShown();
    void views_data();
    void views();
    void shortcuts_data();
    void shortcuts();
    void accessKeys();
    void statusHints();
    void noTooltips();
    void closeOnlyBySair();
    void noSupplierEndsProgram();
    void brokenHeaderRecordKeepsLabels();
    void supplierChange_data();
    void supplierChange();
    void supplierChangeRefused();
};

void TestMainWindow::initTestCase()
{
    // Several tests close their only window, for instance through Sair. The application must
    // survive that, as later tests still need it to deliver events.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainWindow::window()
{
    WindowFixture f;
    QVERIFY(f.open());
    MainWindow& w = f.window();
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Cotação de Preços"));
    // The client area has a fixed size and the menu bar comes on top of it, so the expected window
    // height is 378 plus whatever height the bar has on this system.
    QCOMPARE(w.centralWidget()->size(), QSize(533, 378));
    QCOMPARE(w.centralWidget()->pos(), QPoint(0, w.menuBar()->height()));
    // Equal limits mean that the window cannot be resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.size(), QSize(533, 378 + w.menuBar()->height()));
    // A title bar without buttons.
    QVERIFY(w.windowFlags() & Qt::CustomizeWindowHint);
    // With CustomizeWindowHint set, Qt adds no default title bar parts, so the title has to be
    // asked for by itself and the buttons stay away unless named.
    QVERIFY(w.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    // The window is centred with its frame, and on the whole screen rather than on the area left
    // free by panels.
    QCOMPARE(w.frameGeometry().center(), w.screen()->geometry().center());
    // family() gives the name that was asked for, even where that font is not installed, so this
    // holds on a system without it.
    QCOMPARE(w.centralWidget()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w.centralWidget()->font().pixelSize(), 11);
    QCOMPARE(w.centralWidget()->backgroundRole(), QPalette::Button);
}

void TestMainWindow::controlDesign_data()
{
    // Several columns have a value that means "not compared": an invalid colour, and -1 for fill
    // or alignment. For a control sized to its text, only the position is taken from the geometry;
    // in the row "l_cod" that is (24, 12), while 136×20 is not compared.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("sizedToText");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("style"); // 1 bold, 2 italic
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("fill"); // QPalette role filled in, -1 none
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");

    const QString ms = QStringLiteral("MS Sans Serif");
    const QString times = QStringLiteral("Times New Roman");
    // `none` is a default-constructed QColor, which is invalid; controlDesign() tests isValid() to
    // skip the colour.
    const QColor navy(0, 0, 128), blue(0, 0, 255), red(255, 0, 0), black(0, 0, 0), none;
    const int face = QPalette::Button, light = QPalette::Light;
    const int centred = Qt::AlignCenter, centredTop = Qt::AlignHCenter | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop, right = Qt::AlignRight | Qt::AlignTop;

    auto row = [](const char* name, QRect g, bool sized, QString family, int px, int style, QColor colour, int fill,
                  int align, QString text) {
        // The row's name is also the object name by which controlDesign() finds the control.
        QTest::newRow(name) << QString::fromLatin1(name) << g << sized << family << px << style << colour << fill
                            << align << text;
    };
    // The header labels are shown from the start, with the header's texts.
    row("cidade", {8, 18, 473, 20}, false, ms, 17, 0, navy, face, centred, "CIDADE DE TESTE");
    row("fornecedor", {8, 145, 473, 20}, false, ms, 17, 0, navy, face, centred, "FORNECEDOR TESTE");
    row("processo", {8, 220, 473, 24}, false, ms, 17, 0, navy, face, centredTop, "00120/15");
    row("tipo", {8, 250, 473, 24}, false, ms, 17, 0, navy, face, centredTop, "PREGAO");
    row("cnpj_cpf", {8, 180, 473, 20}, false, ms, 17, 0, navy, face, centred, "11222333000181");
    // No product has been opened yet, so these controls still hold their starting texts, often
    // simply their own names.
    row("cod", {168, 12, 100, 24}, false, ms, 19, 0, black, light, left, "cod");
    row("prod", {24, 64, 441, 20}, false, ms, 16, 0, none, light, left, "prod");
    row("unid", {24, 120, 297, 20}, false, ms, 16, 0, none, light, left, "unid");
    row("quant", {374, 120, 91, 20}, false, ms, 16, 0, none, light, right, "quant");
    row("l_cod", {24, 12, 136, 20}, true, ms, 16, 0, blue, -1, left, "Código do Produto:");
    row("l_prod", {24, 40, 127, 20}, true, ms, 16, 0, blue, -1, left, "Nome do produto:");
    row("l_un", {24, 94, 64, 20}, true, ms, 16, 0, blue, -1, left, "Unidade:");
    row("l_quan", {382, 94, 87, 20}, true, ms, 16, 0, blue, -1, left, "Quantidade:");
    row("l_vr_unitario", {24, 160, 100, 20}, true, ms, 16, 0, blue, -1, left, "Valor Unitário:");
    row("l_marca", {184, 160, 104, 20}, true, ms, 16, 0, blue, -1, left, "Marca/Modelo:");
    row("l_vr_total", {394, 160, 76, 20}, true, ms, 16, 0, blue, -1, left, "Valor total:");
    row("vr_total", {361, 184, 106, 20}, false, ms, 16, 0, none, light, right, "vr_total");
    row("lab_cod_ent", {48, 64, 399, 29}, true, ms, 24, 0, blue, -1, left, "Digite o código do produto desejado:");
    row("Cont_prod", {272, 12, 209, 25}, false, times, 19, 2, red, -1, right, "Cont_prod");
    row("bt_busca_prd_nome", {168, 184, 153, 49}, false, ms, 16, 1, black, -1, -1, "Buscar produto");
    row("ed_cod_ent", {184, 120, 121, 41}, false, ms, 24, 1, none, -1, -1, "");
    row("vr_unitario", {24, 185, 111, 28}, false, ms, 16, 0, none, -1, Qt::AlignRight | Qt::AlignVCenter,
        "vr_unitario");
    row("marca", {168, 185, 169, 28}, false, ms, 16, 0, none, -1, -1, "MARCA");
    row("prox", {72, 312, 49, 25}, false, ms, 11, 0, none, -1, -1, "Próximo");
    row("volta", {136, 312, 49, 25}, false, ms, 11, 0, none, -1, -1, "Voltar");
    row("anterior", {8, 312, 49, 25}, false, ms, 11, 0, none, -1, -1, "Anterior");
    row("desc", {24, 216, 450, 89}, false, ms, 13, 0, none, face, -1, "desc");
    // The help box is as wide as the central widget but 359 of its 378 pixels high, which leaves a
    // strip of 19 pixels free at the bottom.
    row("Memo1", {0, 0, 533, 359}, false, times, 16, 0, QColor(255, 255, 0), -1, -1, "11111111111111111111111111111");
}

void TestMainWindow::controlDesign()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, sizedToText);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(int, style);
    QFETCH(QColor, colour);
    QFETCH(int, fill);
    QFETCH(int, alignment);
    QFETCH(QString, text);

    WindowFixture f;
    QVERIFY(f.open());
    // The search stays among direct children, as the geometry in the table is relative to the
    // central widget.
    auto* control = f.window().centralWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    const bool header = QStringList{"cidade", "fornecedor", "processo", "tipo", "cnpj_cpf"}.contains(name);
    // Right after the start only the five header labels of this table are shown; every other
    // control in it must exist but be hidden.
    QCOMPARE(control->isHidden(), !header);
    if (sizedToText) {
        QCOMPARE(control->pos(), geometry.topLeft());
        // Text widths depend on the fonts installed, so the size is compared with the control's
        // own hint instead of with fixed numbers.
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixels);
    // `style` is a set of bits: 1 gives bold only, 2 italic only, and 0 demands that both are off.
    QCOMPARE(control->font().bold(), bool(style & 1));
    QCOMPARE(control->font().italic(), bool(style & 2));
    if (fill >= 0) {
        auto* box = qobject_cast<QPlainTextEdit*>(control);
        // A text box paints its background on its viewport, so the role and the fill flag are
        // found there and not on the box itself.
        QWidget* painted = box ? box->viewport() : control;
        QCOMPARE(int(painted->backgroundRole()), fill);
        QVERIFY(painted->autoFillBackground());
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // The labels show text read from files; as plain text, a "<" in a name is displayed and
        // not taken for markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
        QCOMPARE(int(label->alignment()), alignment);
        if (colour.isValid())
            QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), text);
        // -1 leaves the alignment unchecked, as for "ed_cod_ent" and "marca".
        if (alignment >= 0)
            QCOMPARE(int(edit->alignment()), alignment);
        // Tooltips never show; the hint lives in the status bar.
        QVERIFY(edit->toolTip().isEmpty());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
        if (colour.isValid())
            QCOMPARE(button->palette().color(QPalette::ButtonText), colour);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        if (colour.isValid())
            QCOMPARE(box->palette().color(QPalette::Text), colour);
    }
}

void TestMainWindow::menuTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu"); // empty: on the menu bar
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");

    // The default is an empty key sequence, and it is compared like any other: an item listed
    // without a shortcut must not have one.
    auto row = [](const char* name, const char* menu, QString caption, QString hint, QKeySequence shortcut = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(menu) << caption << hint << shortcut;
    };
    row("Cotao1", "", "&Cotação", "Clique aqui para fazer a sua cotação de preços");
    row("Cotao2", "Cotao1", "&Cotação Geral", "Cotação de preços geral");
    row("Cotaopelocdigo1", "Cotao1", "Co&tação pelo código", "Encontrar um produto pelo seu código");
    row("Cotaopelonome1", "Cotao1", "Cotação pelo &nome", "Encontrar um produto pelo seu nome ou parte dele");
    row("Relatrios1", "", "&Relatórios", "Clique aqui para emitir os relatórios");
    row("Listagem1", "Relatrios1", "&Listagem de produtos", "Listagem de todos os produtos desta licitação");
    row("Conferncia1", "Relatrios1", "&Conferência de preços", "Listagem para conferência dos preços cotados");
    row("Propostafinal1", "Relatrios1", "Impressão da &Proposta final", "Impressão da proposta dinal de preços");
    row("Recomear1", "", "R&ecomeçar", "Apagar todos os preços digitados", QKeySequence("Ctrl+E"));
    row("Fornecedor1", "", "&Fornecedor", "Altera dados do fornecedor", QKeySequence("Ctrl+F"));
    row("Ajuda1", "", "&Ajuda", "Clique aqui para exibir a ajuda", QKeySequence("Ctrl+A"));
    row("Sair1", "", "&Sair", "Clique aqui para sair do sistema", QKeySequence("Ctrl+S"));
}

void TestMainWindow::menuTree()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);

    WindowFixture f;
    QVERIFY(f.open());
    QMenuBar* bar = f.window().menuBar();
    // findChild() searches the whole window, so finding the item does not yet prove that it sits
    // in the right menu; the checks on actions() below do.
    QAction* item = f.window().findChild<QAction*>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->statusTip(), hint);
    QCOMPARE(item->shortcut(), shortcut);
    if (menu.isEmpty()) {
        QVERIFY(bar->actions().contains(item));
    } else {
        // A top-level item and its submenu share an object name, such as "Cotao1"; the type asked
        // for tells the action from the menu.
        QMenu* parent = f.window().findChild<QMenu*>(menu);
        QVERIFY(parent);
        QVERIFY(parent->actions().contains(item));
    }
}

void TestMainWindow::headerShown()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.cidade->text(), QStringLiteral("CIDADE DE TESTE"));
    QCOMPARE(c.fornecedor->text(), QStringLiteral("FORNECEDOR TESTE"));
    QCOMPARE(c.processo->text(), QStringLiteral("00120/15"));
    QCOMPARE(c.tipo->text(), QStringLiteral("PREGAO"));
    QCOMPARE(c.cnpj_cpf->text(), QStringLiteral("11222333000181"));
    // The sample header names a supplier, so the window starts ready for work, without asking and
    // with the help set to the header's page.
    QVERIFY(f.state.fornecedor_ok);
    QCOMPARE(f.state.tela_ajuda, 1);
    QVERIFY(f.medium.has(QStringLiteral("cliente.cot")));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::views_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("tela_ajuda");

    // The first text of a row is a small script that views() reads by its beginning and ending.
    // The last column is the help page that state holds afterwards: opening the help leaves it as
    // it was, volta sets it back to 1, and Esc from the search keeps 3.
    QTest::newRow("header") << "header" << kHeaderView << kAllItems << "" << 1;
    QTest::newRow("product") << "product" << kProductView << QStringList{"Ajuda1"} << "vr_unitario" << 2;
    QTest::newRow("search by code") << "code" << kSearchView << QStringList{"Ajuda1"} << "ed_cod_ent" << 3;
    QTest::newRow("search by name") << "name" << kSearchView << QStringList{"Ajuda1"} << "ed_cod_ent" << 4;
    QTest::newRow("help over header") << "help header" << (kHeaderView + QStringList{"Memo1"}) << kAllItems << "Memo1"
                                      << 1;
    QTest::newRow("help over product") << "help product" << (kProductView + QStringList{"Memo1"})
                                       << QStringList{"Ajuda1"} << "Memo1" << 2;
    QTest::newRow("help over search") << "help code" << (kSearchView + QStringList{"Memo1"}) << QStringList{"Ajuda1"}
                                      << "Memo1" << 3;
    QTest::newRow("back from product") << "voltar" << kHeaderView << kAllItems << "" << 1;
    QTest::newRow("back from search") << "esc code" << kHeaderView << kAllItems << "" << 3;
}

void TestMainWindow::views()
{
    QFETCH(QString, view);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, items);
    QFETCH(QString, focus);
    QFETCH(int, tela_ajuda);

    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    // The steps run in a fixed order: open a view, put the help over it, then go back. "help code"
    // matches twice, so it opens the search by code and then the help; "header" matches nothing
    // and checks the window as it starts.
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
    // Compared in menu order; outside the header view only the help item remains enabled, even
    // while the help covers the view.
    QCOMPARE(enabledItems(c), items);
    QCOMPARE(f.state.tela_ajuda, tela_ajuda);
    if (focus.isEmpty())
        QVERIFY(!f.focus() || !visible.contains(f.focus()->objectName()));
    else
        QCOMPARE(f.focus()->objectName(), focus);
    // The submenu items are never disabled one by one.
    for (QAction* item : {c.Cotao2, c.Cotaopelocdigo1, c.Cotaopelonome1, c.Listagem1, c.Conferncia1,
                          c.Propostafinal1})
        QVERIFY(item->isEnabled());
    // Moving between views must not leave a progress display standing.
    QVERIFY(!f.progress.visible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");

    const struct
    {
        const char* view;
        bool commands; // the menu's commands are enabled there
    } views[] = {{"header", true}, {"product", false}, {"brand", false}, {"search", false}};
    // Four views with six keys each give 24 rows. Ctrl+A opens the help everywhere because its
    // item stays enabled, whereas the commands on E, F and S work only in the header view. Ctrl+C
    // and Ctrl+R are expected to do nothing in any view.
    for (const auto& v : views) {
        QTest::addRow("%s Ctrl+C", v.view) << v.view << int(Qt::Key_C) << "nothing";
        QTest::addRow("%s Ctrl+R", v.view) << v.view << int(Qt::Key_R) << "nothing";
        QTest::addRow("%s Ctrl+E", v.view) << v.view << int(Qt::Key_E) << (v.commands ? "recomecar" : "nothing");
        QTest::addRow("%s Ctrl+F", v.view) << v.view << int(Qt::Key_F) << (v.commands ? "fornecedor" : "nothing");
        QTest::addRow("%s Ctrl+S", v.view) << v.view << int(Qt::Key_S) << (v.commands ? "sair" : "nothing");
        QTest::addRow("%s Ctrl+A", v.view) << v.view << int(Qt::Key_A) << "help";
    }
}

void TestMainWindow::shortcuts()
{
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(QString, effect);

    WindowFixture f;
    // The price and the brand are filled in, so the fields have text that a stray select, copy or
    // cut could act on.
    f.setProducts({WindowFixture::product(10, "CANETA", "UNIDADE", "1.000", "XPTO", "1.5000")});
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    if (view == "product" || view == "brand")
        QVERIFY(f.openProducts());
    // Return in the price field leads on to the brand field.
    if (view == "brand")
        f.key(Qt::Key_Return);
    if (view == "search") {
        c.Cotaopelonome1->trigger();
        f.type("CAN");
    }
    // In the header view no line edit has the focus; the pointer is then null and the text
    // comparison further down is skipped.
    QLineEdit* edit = qobject_cast<QLineEdit*>(f.focus());
    const QString textBefore = edit ? edit->text() : QString();
    const QStringList visibleBefore = visibleControls(f.window());
    const QByteArray dadosBefore = f.medium.bytes("dados.cot");

    // The scripted answer is Cancel: it proves that the command was reached, while the files stay
    // as they were and can be compared below.
    if (effect == "recomecar")
        f.prompter.expect(MessageKind::Confirmation, "Voce deseja limpar todas as cotações?", MessageAnswer::Cancel);
    if (effect == "fornecedor")
        f.prompter.expect(MessageKind::Confirmation, "Deseja alterar dados do fornecedor?", MessageAnswer::Cancel);
    // The key goes to the focused field first in line for it. Qt's line edits have meanings of
    // their own for keys such as Ctrl+A and Ctrl+C, which is why the field's text is compared
    // afterwards.
    f.key(Qt::Key(key), Qt::ControlModifier);

    if (effect == "sair") {
        QVERIFY(!f.window().isVisible());
    } else if (effect == "help") {
        QVERIFY(!c.Memo1->isHidden());
        QCOMPARE(f.focus(), c.Memo1);
        // Outside the header view only the first character of so short a help text is left.
        QCOMPARE(c.Memo1->toPlainText(), view == "header" ? QStringLiteral("AJUDA\n") : QStringLiteral("A"));
    } else {
        QVERIFY(f.window().isVisible());
        QCOMPARE(visibleControls(f.window()), visibleBefore);
    }
    if (edit) {
        // Neither selected, copied over, cut nor pasted into.
        QCOMPARE(edit->text(), textBefore);
    }
    // Holds for each row, also after Sair and after a cancelled Recomeçar.
    QCOMPARE(f.medium.bytes("dados.cot"), dadosBefore);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::accessKeys()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();

    f.key(Qt::Key_A, Qt::AltModifier);
    QVERIFY(!c.Memo1->isHidden());

    // Alt+C opens "Cotação"; C in it starts "Cotação Geral", which hides the help.
    f.key(Qt::Key_C, Qt::AltModifier);
    // The popup may take a few turns of the event loop to appear, hence the retrying check.
    QTRY_VERIFY(QApplication::activePopupWidget() == c.cotacaoMenu);
    // Sent straight to the open menu, because key() would pick the focused widget instead.
    QTest::keyClick(c.cotacaoMenu, Qt::Key_C);
    QTRY_VERIFY(!c.vr_unitario->isHidden());
    QVERIFY(c.Memo1->isHidden());

    // In the product view only "Ajuda" answers its access key.
    f.key(Qt::Key_F, Qt::AltModifier);
    // In the header view these two keys would start Fornecedor and Sair. Here the window has to
    // stay open, and no supplier question is scripted.
    f.key(Qt::Key_S, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(f.window().isVisible());
    QVERIFY(!c.vr_unitario->isHidden());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::statusHints()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QLabel* status = c.statusPanel;
    QCOMPARE(status->width(), 420);

    QTest::mouseMove(c.cidade, QPoint(5, 5));
    // Pointer moves reach the control through the event loop, so the hint is awaited rather than
    // read at once.
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));

    // While a menu item is highlighted its hint shows, then the control's again.
    c.relatoriosMenu->popup(f.window().mapToGlobal(QPoint(300, 250)));
    QTRY_VERIFY(c.relatoriosMenu->isVisible());
    // Highlighting an item changes the panel within the call itself, so the next line compares
    // without waiting.
    c.relatoriosMenu->setActiveAction(c.Propostafinal1);
    QCOMPARE(status->text(), QStringLiteral("Impressão da proposta dinal de preços"));
    c.relatoriosMenu->hide();
    QCOMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    // openProducts() checks the focus, which a widget holds only in an active window; the window
    // is therefore activated again after the popup.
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
    // Typing a price of 2 turns the total from 0,00 into 500,00, as the sample's first product has
    // a quantity of 250. The pointer still rests on the total, and the new hint must appear
    // without a move.
    f.type("2");
    QCOMPARE(status->text(), QStringLiteral("Valor total ofertado: R$ 500,00"));

    // Hidden under the pointer: the hint of what lies beneath, the window's.
    QTest::mouseMove(c.prox, QPoint(5, 5));
    QTRY_COMPARE(status->text(), QStringLiteral("Clique aqui para ir para o próximo produto"));
    // Going back hides the button that lies under the pointer.
    c.volta->click();
    QTRY_COMPARE(status->text(), QStringLiteral("Cotação de Preços"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::noTooltips()
{
    WindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    const MainWindowControls& c = f.c();
    // The casts give the list one common type, as a line edit and a button cannot be deduced
    // together.
    for (QWidget* control : {static_cast<QWidget*>(c.vr_unitario), static_cast<QWidget*>(c.prox)}) {
        const QPoint at(5, 5);
        // The event that Qt sends after the pointer has rested for a while is built by hand, so
        // the test need not wait for the delay.
        QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &help);
        QTest::qWait(50);
        const auto tips = QApplication::topLevelWidgets();
        // Qt shows tooltips in a private class of its own, which can only be recognised by its
        // name among the top-level windows.
        for (QWidget* top : tips)
            QVERIFY2(!(top->isVisible() && top->inherits("QTipLabel")), "a tooltip appeared");
    }
}

void TestMainWindow::closeOnlyBySair()
{
    WindowFixture f;
    QVERIFY(f.open());
    // The window manager's close (Alt+F4) is refused.
    QVERIFY(!f.window().close());
    QVERIFY(f.window().isVisible());
    QVERIFY(f.openProducts());
    // Sair is disabled in the product view.
    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.window().isVisible());
    // Back in the header view Sair is enabled again, and closes the window that close() could not.
    f.c().volta->click();
    f.c().Sair1->trigger();
    QVERIFY(!f.window().isVisible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::noSupplierEndsProgram()
{
    WindowFixture f;
    // The third field, the supplier's name, is empty, and so is the last one; this is what brings
    // up the dialog at the start.
    const QByteArray header = "\"CIDADE\",7,\"\",\"ORGAO\",\"0012015\",\"PREGAO\",\"\"\r\n";
    f.medium.put("regcab.txt", header);
    bool dialogSeen = false;
    // Must come before the window is constructed: the constructor does not return until the dialog
    // is answered.
    cancelSupplierDialogWhenShown(dialogSeen);
    MainWindow w(f.state, f.medium.medium(), f.prompter);
    QVERIFY(dialogSeen);
    QVERIFY(!f.state.fornecedor_ok);
    // The label still shows its starting text, so the header was not loaded after the cancelled
    // dialog.
    QCOMPARE(w.controls().cidade->text(), QStringLiteral("cidade"));
    w.show();
    // The constructor cannot close a window that is not yet shown; it closes by itself once events
    // are processed after show().
    QTRY_VERIFY(!w.isVisible());
    // Cancelling must not write anything to the header file.
    QCOMPARE(f.medium.bytes("regcab.txt"), header);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::brokenHeaderRecordKeepsLabels()
{
    WindowFixture f;
    // 175 bytes are too few for a whole header record, so reading it fails with the message
    // scripted below. The script has to be ready before open(), because the error comes up during
    // the start.
    f.medium.put("cliente.cot", QByteArray(175, 'x'));
    f.prompter.expect(MessageKind::Error, "Read beyond end of file.");
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QCOMPARE(c.cidade->text(), QStringLiteral("cidade"));
    QCOMPARE(c.cnpj_cpf->text(), QStringLiteral("cnpj_cpf"));
    // The supplier is known all the same, so unlike the case without a supplier the program goes
    // on.
    QVERIFY(f.state.fornecedor_ok);
    QCOMPARE(f.state.tela_ajuda, 1);
    // Leaves time for a close that might have been queued during the start; the window must still
    // be there afterwards.
    QTest::qWait(20);
    QVERIFY(f.window().isVisible());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

namespace {

// The supplier dialog answered by the test.
class ScriptedSupplierWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // Left empty, it stands for a cancelled dialog.
    std::optional<SupplierEntry> answer;
    QStringList asked;
    // While the base class is being constructed, a virtual call does not reach this override. The
    // header file must therefore name a supplier before the window is created, or the real dialog
    // would be asked for.
    std::optional<SupplierEntry> askSupplier(const QString& nome, const QString& cnpj_cpf) override
    {
        // Two entries are added per call, so a list of exactly two strings also shows that the
        // dialog was asked for once.
        asked << nome << cnpj_cpf;
        return answer;
    }
};

} // namespace

void TestMainWindow::supplierChange_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<QStringList>("prefilled");

    const QString seven = "\"CIDADE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\",\"11222333000181\"";
    // Without the seventh item the dialog starts with both fields empty, although the name is
    // present. A confirmed change still writes a full line of seven items.
    const QString six = "\"CIDADE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\"";
    QTest::newRow("changed") << seven << true << true << QStringList{"FORNECEDOR TESTE", "11222333000181"};
    QTest::newRow("six items, not prefilled") << six << true << true << QStringList{"", ""};
    // An empty list means that the dialog was never reached.
    QTest::newRow("question cancelled") << seven << false << false << QStringList{};
    QTest::newRow("dialog cancelled") << seven << true << false << QStringList{"FORNECEDOR TESTE", "11222333000181"};
}

void TestMainWindow::supplierChange()
{
    QFETCH(QString, header);
    QFETCH(bool, confirmed);
    QFETCH(bool, entered);
    QFETCH(QStringList, prefilled);

    WindowFixture f;
    // Written before the window is constructed, which reads the header at its start.
    f.medium.putLines("regcab.txt", {header});
    ScriptedSupplierWindow w(f.state, f.medium.medium(), f.prompter);
    const MainWindowControls& c = w.controls();
    // The help is opened first so that the test can see Fornecedor hide it, even when the question
    // is then cancelled.
    c.Ajuda1->trigger();
    QVERIFY(!c.Memo1->isHidden());
    const QByteArray dados = f.medium.bytes("dados.cot");
    const QByteArray regcab = f.medium.bytes("regcab.txt");

    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, "Deseja alterar dados do fornecedor?",
                      confirmed ? MessageAnswer::Ok : MessageAnswer::Cancel);
    if (entered) {
        w.answer = SupplierEntry{"NOVO FORNECEDOR", "52998224725"};
        // Follows the question in the script, as it is shown only after the new data has been
        // written.
        f.prompter.expect(MessageKind::Information, "Informações alteradas");
    }
    // Values that the start would not leave behind. After a change both must be 1 again, which
    // shows that the header was loaded anew; after a cancel 0 and 4 must still be there, which
    // shows that nothing was touched.
    f.state.cabecalho.produtos_ok = 0;
    f.state.tela_ajuda = 4;
    c.Fornecedor1->trigger();

    QVERIFY(c.Memo1->isHidden());
    QCOMPARE(w.asked, prefilled);
    if (entered) {
        // The whole line is compared: only the third and the seventh item may differ from the
        // original, and the line must end with CR LF.
        QCOMPARE(QString::fromLatin1(f.medium.bytes("regcab.txt")),
                 "\"CIDADE\",7,\"NOVO FORNECEDOR\",\"ORGAO\",\"0012015\",\"PREGAO\",\"52998224725\"\r\n");
        QCOMPARE(c.fornecedor->text(), QStringLiteral("NOVO FORNECEDOR"));
        QCOMPARE(c.cnpj_cpf->text(), QStringLiteral("52998224725"));
        // The header record is rebuilt as well, not just the text file it comes from.
        QCOMPARE(dad_cab::fromRecord(f.medium.bytes("cliente.cot")).fornecedor, QStringLiteral("NOVO FORNECEDOR"));
        QCOMPARE(f.state.cabecalho.produtos_ok, 1);
        QCOMPARE(f.state.tela_ajuda, 1);
    } else {
        // Either way of cancelling must leave the file the same byte for byte.
        QCOMPARE(f.medium.bytes("regcab.txt"), regcab);
        QCOMPARE(c.fornecedor->text(), QStringLiteral("FORNECEDOR TESTE"));
        QCOMPARE(f.state.cabecalho.produtos_ok, 0);
        QCOMPARE(f.state.tela_ajuda, 4);
    }
    QVERIFY(f.state.fornecedor_ok);
    // The prices already entered stay.
    QCOMPARE(f.medium.bytes("dados.cot"), dados);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestMainWindow::supplierChangeRefused()
{
    // A blank inside field 2 makes eight items: the line is not understood and must survive.
    WindowFixture f;
    const QString header = "\"CIDADE\",12 34,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\",\"11222333000181\"";
    f.medium.putLines("regcab.txt", {header});
    ScriptedSupplierWindow w(f.state, f.medium.medium(), f.prompter);
    // Checked before the attempt, so that the same check at the end proves that the refusal did
    // not remove the record.
    QVERIFY(f.medium.has("cliente.cot"));
    const QByteArray regcab = f.medium.bytes("regcab.txt");
    w.answer = SupplierEntry{"NOVO", "52998224725"};
    // The order matters: the question is confirmed, the dialog gives its answer, and only then is
    // the line found unfit and the error shown.
    f.prompter.expect(MessageKind::Confirmation, "Deseja alterar dados do fornecedor?", MessageAnswer::Ok);
    f.prompter.expect(MessageKind::Error,
                      "O cabeçalho da licitação (regcab.txt) não está no formato esperado e não foi alterado.");
    w.controls().Fornecedor1->trigger();
    // As with six items, nothing is prefilled from a line that is not understood. The outer
    // parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(w.asked, (QStringList{"", ""}));
    QCOMPARE(f.medium.bytes("regcab.txt"), regcab);
    QVERIFY(f.medium.has("cliente.cot"));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
