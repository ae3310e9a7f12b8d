#include "support/WindowFixture.h"

#include "ui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

using View = MainWindowControls::View;

// The design's creation order: a control later in it lies above the ones before.
const QStringList kStacking{"cidade",     "fornecedor",  "processo",      "tipo",      "cod",
                            "prod",       "unid",        "quant",         "l_cod",     "l_prod",
                            "l_un",       "l_quan",      "l_vr_unitario", "l_marca",   "l_vr_total",
                            "vr_total",   "lab_cod_ent", "Cont_prod",     "cnpj_cpf",  "bt_busca_prd_nome",
                            "ed_cod_ent", "vr_unitario", "marca",         "prox",      "volta",
                            "anterior",   "desc",        "Memo1",         "StatusBar1"};

// Tab stops in the order Tab reaches them, visible or not, starting at the price.
const QStringList kTabCycle{"vr_unitario", "marca", "prox",       "anterior",
                            "volta",       "Memo1", "ed_cod_ent", "bt_busca_prd_nome"};

QStringList stacking(QWidget* client)
{
    QStringList names;
    for (QObject* child : client->children()) {
        if (child->isWidgetType())
            names << child->objectName();
    }
    return names;
}

QStringList tabCycle(QWidget* start)
{
    QStringList names;
    QWidget* w = start;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->objectName().isEmpty())
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start && names.size() <= kTabCycle.size());
    return names;
}

// Opens a view through its command, the way the user first reaches it, and goes back.
void openAndLeave(WindowFixture& f, View view)
{
    const MainWindowControls& c = f.c();
    switch (view) {
    case View::Product:
        QVERIFY(f.openProducts());
        c.volta->click();
        break;
    case View::Search:
        c.Cotaopelocdigo1->trigger();
        QCOMPARE(f.focus(), static_cast<QWidget*>(c.ed_cod_ent));
        f.key(Qt::Key_Escape);
        break;
    case View::Help:
        c.Ajuda1->trigger();
        QCOMPARE(f.focus(), static_cast<QWidget*>(c.Memo1));
        f.key(Qt::Key_Escape);
        break;
    }
    QVERIFY(!c.cidade->isHidden());
}

} // namespace

Q_DECLARE_METATYPE(QList<View>)

class TestLateViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startBuildsHeaderViewOnly();
    void builtInAnyOrder_data();
    void builtInAnyOrder();
};

void TestLateViews::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestLateViews::startBuildsHeaderViewOnly()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    for (View view : {View::Product, View::Search, View::Help})
        QVERIFY(!c.isBuilt(view));
    QCOMPARE(stacking(c.StatusBar1->parentWidget()),
             (QStringList{"cidade", "fornecedor", "processo", "tipo", "cnpj_cpf", "StatusBar1"}));
    QVERIFY(!QTest::currentTestFailed());

    // Reaching for one control builds its whole view, and only that one.
    QVERIFY(!c.marca->isVisible());
    QVERIFY(c.isBuilt(View::Product));
    QVERIFY(c.desc.ifBuilt() && c.volta.ifBuilt());
    QVERIFY(!c.isBuilt(View::Search));
    QVERIFY(!c.isBuilt(View::Help));
}

void TestLateViews::builtInAnyOrder_data()
{
    QTest::addColumn<QList<View>>("order");
    QTest::newRow("product, search, help") << QList<View>{View::Product, View::Search, View::Help};
    QTest::newRow("product, help, search") << QList<View>{View::Product, View::Help, View::Search};
    QTest::newRow("search, product, help") << QList<View>{View::Search, View::Product, View::Help};
    QTest::newRow("search, help, product") << QList<View>{View::Search, View::Help, View::Product};
    QTest::newRow("help, product, search") << QList<View>{View::Help, View::Product, View::Search};
    QTest::newRow("help, search, product") << QList<View>{View::Help, View::Search, View::Product};
}

void TestLateViews::builtInAnyOrder()
{
    // Whichever view comes first, the controls end up stacked and chained for Tab as designed: the
    // help overlay above every view, the status bar above all, Tab through the price first.
    QFETCH(QList<View>, order);

    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    QWidget* client = c.StatusBar1->parentWidget();
    for (View view : order) {
        openAndLeave(f, view);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(c.isBuilt(view));
    }
    QCOMPARE(stacking(client), kStacking);
    QCOMPARE(tabCycle(c.vr_unitario), kTabCycle);

    // The views built late still work: the product view after the others, with the help over it.
    QVERIFY(f.openProducts());
    f.type("2");
    QCOMPARE(c.vr_total->text(), QStringLiteral("500,00"));
    c.Ajuda1->trigger();
    QVERIFY(c.Memo1->isAncestorOf(client->childAt(c.vr_unitario->geometry().center())));
    f.key(Qt::Key_Escape);
    QCOMPARE(f.focus(), static_cast<QWidget*>(c.vr_unitario));
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

QTEST_MAIN(TestLateViews)
#include "tst_lateviews.moc"
