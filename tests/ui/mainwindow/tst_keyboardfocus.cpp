#include "support/WindowFixture.h"

#include "ui/dialogs/SupplierDialog.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

// Where the keyboard goes when the program moves it: under the help overlay, after a dialog, after
// Enter, and what an edit shows when its product comes back.
class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpOverlayKeepsKeys_data();
    void helpOverlayKeepsKeys();
    void keyboardBackAfterSupplierDialog();
    void focusMovedByKeysIsShown_data();
    void focusMovedByKeysIsShown();
    void storedBrandShownFromStart_data();
    void storedBrandShownFromStart();
};

void TestKeyboardFocus::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestKeyboardFocus::helpOverlayKeepsKeys_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("product view, Tab") << false << int(Qt::Key_Tab) << 0;
    QTest::newRow("product view, Shift+Tab") << false << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
    QTest::newRow("product view, Ctrl+Tab") << false << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    QTest::newRow("search view, Tab") << true << int(Qt::Key_Tab) << 0;
}

void TestKeyboardFocus::helpOverlayKeepsKeys()
{
    QFETCH(bool, search);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    WindowFixture f;
    f.setProducts({WindowFixture::product(10, "CANETA AZUL", "UNIDADE", "250.000", "BIC", "1.5000")});
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QLineEdit* input = c.vr_unitario;
    if (search) {
        c.Cotaopelocdigo1->trigger();
        input = c.ed_cod_ent;
        f.type("10");
    } else {
        QVERIFY(f.openProducts());
    }
    const QString before = input->text();

    f.key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!c.Memo1->isHidden());
    QCOMPARE(f.focus(), c.Memo1);
    for (int i = 0; i < 3; ++i)
        f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.focus(), c.Memo1);
    // Typed into the help, not into a control nobody can see.
    f.type("7");
    QCOMPARE(input->text(), before);
    if (!search)
        QCOMPARE(f.state.mat_prod.at(0).valor, 1.5);

    // The focus that lands beneath by any other way comes back too.
    input->setFocus(Qt::OtherFocusReason);
    QCOMPARE(f.focus(), c.Memo1);

    f.key(Qt::Key_Escape);
    QVERIFY(c.Memo1->isHidden());
    QCOMPARE(f.focus(), input);
    QVERIFY(!input->isHidden());
    QCOMPARE(input->text(), before);
    QVERIFY(c.cidade->isHidden());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestKeyboardFocus::keyboardBackAfterSupplierDialog()
{
    // Nobody hands the keyboard back when a dialog closes where there is no window manager: the
    // menu's keys would do nothing until the window was clicked.
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    f.prompter.expect(MessageKind::Confirmation, "Deseja alterar dados do fornecedor?", MessageAnswer::Ok);
    // The dialog is answered once it has the keyboard, as a user would answer it.
    bool hadKeyboard = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<SupplierDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        hadKeyboard = dialog->isActiveWindow();
        if (!hadKeyboard && waited.elapsed() < 5000)
            return;
        poll.stop();
        dialog->findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    });
    poll.start();
    c.Fornecedor1->trigger();
    QVERIFY(hadKeyboard);

    QTRY_COMPARE(QApplication::activeWindow(), &f.window());
    f.key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!c.Memo1->isHidden());
    f.key(Qt::Key_Escape);
    QVERIFY(c.Memo1->isHidden());
    f.key(Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() == c.relatoriosMenu);
    QTest::keyClick(c.relatoriosMenu, Qt::Key_Escape);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestKeyboardFocus::focusMovedByKeysIsShown_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("button");

    // E for Enter.
    QTest::newRow("price, brand, Próximo") << "1EE"
                                           << "prox";
    QTest::newRow("last product: Voltar") << "PEE"
                                          << "volta";
    QTest::newRow("search: Buscar produto") << "SE"
                                            << "bt_busca_prd_nome";
}

void TestKeyboardFocus::focusMovedByKeysIsShown()
{
    QFETCH(QString, keys);
    QFETCH(QString, button);

    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    if (keys.startsWith('S')) {
        c.Cotaopelocdigo1->trigger();
    } else {
        QVERIFY(f.openProducts());
        if (keys.startsWith('P'))
            c.prox->click();
    }
    for (QChar k : keys.mid(1)) {
        if (k == 'E')
            f.key(Qt::Key_Return);
        else
            f.type(QString(k));
    }
    auto* target = f.window().findChild<QPushButton*>(button);
    QCOMPARE(f.focus(), target);
    // What the style is told when it draws the button: the focus frame shows only with both.
    QStyleOption option;
    option.initFrom(target);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
}

void TestKeyboardFocus::storedBrandShownFromStart_data()
{
    QTest::addColumn<bool>("throughSave");

    QTest::newRow("Próximo, then Anterior") << false;
    QTest::newRow("Voltar, then Cotação Geral") << true;
}

void TestKeyboardFocus::storedBrandShownFromStart()
{
    QFETCH(bool, throughSave);

    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QVERIFY(f.openProducts());
    f.type("2");
    f.key(Qt::Key_Return);
    QCOMPARE(f.focus(), c.marca);
    const QString brand = QStringLiteral("MARCA MUITO COMPRIDA");
    f.type(brand.toLower());
    QCOMPARE(c.marca->text(), brand);
    // The fixture shows the fault only when the brand does not fit the edit.
    QVERIFY(c.marca->fontMetrics().horizontalAdvance(brand) > c.marca->contentsRect().width());

    if (throughSave) {
        c.volta->click();
        QVERIFY(f.openProducts());
    } else {
        c.prox->click();
        c.anterior->click();
    }
    QCOMPARE(c.marca->text(), brand);
    QCOMPARE(c.marca->cursorPosition(), 0);
    QVERIFY(!c.marca->hasSelectedText());
}

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
