/*
 * Checks how the main window looks right after open(), before any menu item is used: its frame and
 * size, the place, font, colour and text of its controls, and the tree of menu items. The tables
 * are written with a small row lambda that turns one line into one named test row. The test
 * functions then open a fresh WindowFixture per row and look the control or item up by its object
 * name, so the names in the tables must match those set in the window.
 */
#include "support/WindowFixture.h"

#include "ui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class TestWindowDesign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void controlDesign_data();
    void controlDesign();
    void menuTree_data();
    void menuTree();
};

void TestWindowDesign::initTestCase()
{
    // Each row closes its window when the fixture goes; without this the last window closing would
    // make the application quit between rows.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The fixed size refers to the central widget, 533 by 378. The menu bar comes on top of that, so
// its height is added rather than assumed: a bar of 22 pixels would make the window 400 high.
void TestWindowDesign::window()
{
    WindowFixture f;
    QVERIFY(f.open());
    MainWindow& w = f.window();
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Cotação de Preços"));
    QCOMPARE(w.centralWidget()->size(), QSize(533, 378));
    QCOMPARE(w.centralWidget()->pos(), QPoint(0, w.menuBar()->height()));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.size(), QSize(533, 378 + w.menuBar()->height()));
    // A title bar without buttons.
    QVERIFY(w.windowFlags() & Qt::CustomizeWindowHint);
    // CustomizeWindowHint turns off the default title bar hints, so the title has to be asked for
    // by name and the buttons stay away unless they are named too.
    QVERIFY(w.windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Centred with its frame on the whole screen, not on the area that a taskbar leaves free.
    QCOMPARE(w.frameGeometry().center(), w.screen()->geometry().center());
    // family() returns the name that was asked for, so this passes even where the font is not
    // installed and another one is drawn.
    QCOMPARE(w.centralWidget()->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w.centralWidget()->font().pixelSize(), 11);
    QCOMPARE(w.centralWidget()->backgroundRole(), QPalette::Button);
}

void TestWindowDesign::controlDesign_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // When true, only the top left corner of the geometry is compared, and the size must equal the
    // control's sizeHint().
    QTest::addColumn<bool>("sizedToText");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("style"); // 1 bold, 2 italic
    // An invalid colour means that the colour is not checked.
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("fill"); // QPalette role filled in, -1 none
    // Compared for every label. For a line edit -1 skips the check, and buttons and text boxes are
    // not checked for alignment at all.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");

    const QString ms = QStringLiteral("MS Sans Serif");
    const QString times = QStringLiteral("Times New Roman");
    // A default-constructed QColor is invalid, which is what makes none stand for "not checked".
    const QColor navy(0, 0, 128), blue(0, 0, 255), red(255, 0, 0), black(0, 0, 0), none;
    const int face = QPalette::Button, light = QPalette::Light;
    const int centred = Qt::AlignCenter, centredTop = Qt::AlignHCenter | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop, right = Qt::AlignRight | Qt::AlignTop;

    // Fixes the column order and types in one place; the stream below must follow the order of the
    // addColumn calls, or QtTest reports a type mismatch.
    auto row = [](const char* name, QRect g, bool sized, QString family, int px, int style, QColor colour, int fill,
                  int align, QString text) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << sized << family << px << style << colour << fill
                            << align << text;
    };
    // The header labels are shown from the start, with the header's texts.
    row("cidade", {8, 18, 473, 20}, false, ms, 17, 0, navy, face, centred, "CIDADE DE TESTE");
    row("fornecedor", {8, 145, 473, 20}, false, ms, 17, 0, navy, face, centred, "FORNECEDOR TESTE");
    row("processo", {8, 220, 473, 24}, false, ms, 17, 0, navy, face, centredTop, "00120/15");
    row("tipo", {8, 250, 473, 24}, false, ms, 17, 0, navy, face, centredTop, "PREGAO");
    row("cnpj_cpf", {8, 180, 473, 20}, false, ms, 17, 0, navy, face, centred, "11222333000181");
    // From here on the controls are hidden at the start and are checked with the text they have
    // before a product is shown.
    row("cod", {168, 12, 100, 24}, false, ms, 19, 0, black, light, left, "cod");
    row("prod", {24, 64, 441, 20}, false, ms, 16, 0, none, light, left, "prod");
    row("unid", {24, 120, 297, 20}, false, ms, 16, 0, none, light, left, "unid");
    row("quant", {374, 120, 91, 20}, false, ms, 16, 0, none, light, right, "quant");
    // With sizedToText set, 136 by 20 is only a note: text metrics depend on the fonts of the
    // machine, so the size is compared with sizeHint() instead.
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
    // Covers the full width of 533 but ends at 359 of 378, leaving 19 pixels free at the bottom.
    row("Memo1", {0, 0, 533, 359}, false, times, 16, 0, QColor(255, 255, 0), -1, -1, "11111111111111111111111111111");
}

// Runs the checks common to all widgets first and then one branch by widget class, because text,
// alignment and colour are read differently for a label, an edit, a button and a text box.
void TestWindowDesign::controlDesign()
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
    auto* control = f.window().centralWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    // Only these five are shown at the start, so isHidden() must be false for them and true for
    // the other rows.
    const bool header = QStringList{"cidade", "fornecedor", "processo", "tipo", "cnpj_cpf"}.contains(name);
    QCOMPARE(control->isHidden(), !header);
    if (sizedToText) {
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixels);
    // style is a set of bits: 1 gives bold, 2 gives italic, and 0 neither. Cont_prod with 2 must
    // be italic and not bold.
    QCOMPARE(control->font().bold(), bool(style & 1));
    QCOMPARE(control->font().italic(), bool(style & 2));
    if (fill >= 0) {
        // A QPlainTextEdit paints its background on its viewport, so the role and the fill flag
        // are checked there instead of on the box.
        auto* box = qobject_cast<QPlainTextEdit*>(control);
        QWidget* painted = box ? box->viewport() : control;
        QCOMPARE(int(painted->backgroundRole()), fill);
        QVERIFY(painted->autoFillBackground());
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Plain text keeps a label from reading markup into names and descriptions that come from
        // data.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
        QCOMPARE(int(label->alignment()), alignment);
        if (colour.isValid())
            QCOMPARE(label->palette().color(label->foregroundRole()), colour);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), text);
        // Of the line edits only vr_unitario gives an alignment; the others pass -1.
        if (alignment >= 0)
            QCOMPARE(int(edit->alignment()), alignment);
        // Tooltips never show; the hint lives in the status bar.
        QVERIFY(edit->toolTip().isEmpty());
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
        if (colour.isValid())
            QCOMPARE(button->palette().color(button->foregroundRole()), colour);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Holds for Memo1 only, as desc passes no colour.
        if (colour.isValid())
            QCOMPARE(box->palette().color(QPalette::Text), colour);
    }
}

void TestWindowDesign::menuTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu"); // empty: on the menu bar
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");

    // The default shortcut is an empty QKeySequence, which equals that of an item without one, so
    // those rows also prove that no shortcut is set.
    auto row = [](const char* name, const char* menu, QString caption, QString hint, QKeySequence shortcut = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(menu) << caption << hint << shortcut;
    };
    row("Cotao1", "", "&Cotação", "Clique aqui para fazer a sua cotação de preços");
    row("Cotao2", "Cotao1", "&Cotação Geral", "Cotação de preços geral");
    // The letter after the ampersand is the access key. It is t here because c already belongs to
    // Cotao2 in the same menu.
    row("Cotaopelocdigo1", "Cotao1", "Co&tação pelo código", "Encontrar um produto pelo seu código");
    row("Cotaopelonome1", "Cotao1", "Cotação pelo &nome", "Encontrar um produto pelo seu nome ou parte dele");
    row("Exportarplanilha1", "Cotao1", "&Exportar planilha...",
        "Grava os produtos numa planilha para preencher os preços fora do programa");
    row("Importarplanilha1", "Cotao1", "&Importar planilha...", "Lê preços e marcas de uma planilha preenchida");
    row("Precosanteriores1", "Cotao1", "&Preços anteriores...",
        "Sugere preços das suas propostas anteriores e da sua tabela de preços");
    row("Relatrios1", "", "&Relatórios", "Clique aqui para emitir os relatórios");
    row("Listagem1", "Relatrios1", "&Listagem de produtos", "Listagem de todos os produtos desta licitação");
    row("Conferncia1", "Relatrios1", "&Conferência de preços", "Listagem para conferência dos preços cotados");
    row("Propostafinal1", "Relatrios1", "Impressão da &Proposta final", "Impressão da proposta dinal de preços");
    row("Recomear1", "", "R&ecomeçar", "Apagar todos os preços digitados", QKeySequence("Ctrl+E"));
    row("Fornecedor1", "", "&Fornecedor", "Altera dados do fornecedor", QKeySequence("Ctrl+F"));
    row("Ajuda1", "", "&Ajuda", "Clique aqui para exibir a ajuda", QKeySequence("Ctrl+A"));
    row("Sair1", "", "&Sair", "Clique aqui para sair do sistema", QKeySequence("Ctrl+S"));
}

// Checks the item's own texts and shortcut first and then that it hangs in the right place: on the
// bar if the menu column is empty, otherwise in the named menu.
void TestWindowDesign::menuTree()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);

    WindowFixture f;
    QVERIFY(f.open());
    QMenuBar* bar = f.window().menuBar();
    QAction* item = f.window().findChild<QAction*>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->statusTip(), hint);
    QCOMPARE(item->shortcut(), shortcut);
    if (menu.isEmpty()) {
        QVERIFY(bar->actions().contains(item));
    } else {
        // A submenu has the same object name as its item on the bar: "Cotao1" finds a QAction
        // above and a QMenu here, and only the type given to findChild tells them apart.
        QMenu* parent = f.window().findChild<QMenu*>(menu);
        QVERIFY(parent);
        QVERIFY(parent->actions().contains(item));
    }
}

QTEST_MAIN(TestWindowDesign)
#include "tst_windowdesign.moc"
