// The product view's keys through the real window, in every state a supplier meets: the help shown
// or not, each control focused, the clipboard empty or holding text, an image or rich text. Each
// key must leave the program running and the prices typed so far intact. Run once more under a
// real X server, whose clipboard is where an empty paste used to end the program.
#include "support/WindowFixture.h"

#include "products/TypedEntry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct Key
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Key kKeys[] = {
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier}, {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier}, {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier}, {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},       {"Enter", Qt::Key_Return, Qt::NoModifier},
};

const char* const kFocus[] = {"vr_unitario", "marca", "prox", "anterior", "volta", "help"};
const char* const kClipboards[] = {"empty", "text", "image", "rich text"};

void setClipboard(const QString& kind)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->clear(QClipboard::Selection);
    if (kind == QLatin1String("text")) {
        clipboard->setText(QStringLiteral("1.234,56"));
    } else if (kind == QLatin1String("image")) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        clipboard->setImage(image);
    } else if (kind == QLatin1String("rich text")) {
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<b>99</b>,5 <img src=\"x.png\">"));
        clipboard->setMimeData(data);
    }
}

} // namespace

class TestProductViewKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keys_data();
    void keys();
};

void TestProductViewKeys::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestProductViewKeys::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("clipboard");
    for (const Key& key : kKeys) {
        for (const char* focus : kFocus) {
            for (const char* clipboard : kClipboards) {
                QTest::addRow("%s, %s, clipboard %s", key.name, focus, clipboard)
                    << int(key.key) << int(key.modifiers) << QString::fromLatin1(focus)
                    << QString::fromLatin1(clipboard);
            }
        }
    }
}

void TestProductViewKeys::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(QString, clipboard);

    WindowFixture f;
    f.setNumberedProducts(3);
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    // A price and a brand typed on the first product, and the view moved on to the second, where a
    // price is being typed.
    QVERIFY(f.openProducts());
    f.type("12,5");
    WindowFixture::key(Qt::Key_Return);
    f.type("acme");
    WindowFixture::key(Qt::Key_Return);
    WindowFixture::key(Qt::Key_Return);
    QCOMPARE(f.state.prod_atual, 1);
    f.type("3");

    if (focus == QLatin1String("help")) {
        WindowFixture::key(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(c.Memo1->isVisible());
        QCOMPARE(WindowFixture::focus(), c.Memo1);
    } else {
        QWidget* target = f.window().findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(WindowFixture::focus(), target);
    }
    setClipboard(clipboard);

    WindowFixture::key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();

    QVERIFY(f.window().isVisible());
    if (!c.vr_unitario->isHidden()) {
        // Still in the product view: the first product as typed, the shown one as its edit says.
        QCOMPARE(f.state.mat_prod.at(0).valor, 12.5);
        QCOMPARE(f.state.mat_prod.at(0).marca.toString(), QStringLiteral("ACME"));
        const qint32 row = f.state.prod_atual;
        QCOMPARE(f.state.mat_prod.at(row).valor, valorFromPriceText(c.vr_unitario->text()));
        if (row == 1 && focus != QLatin1String("vr_unitario"))
            QCOMPARE(f.state.mat_prod.at(1).valor, 3.0);
    } else {
        // Left with "Voltar" (Esc or Enter on it): both prices saved.
        const QStringList lines = f.dadosLines();
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).endsWith(QStringLiteral(",ACME,12.5000")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).endsWith(QStringLiteral(",3.0000")), qPrintable(lines.at(1)));
    }
}

QTEST_MAIN(TestProductViewKeys)
#include "tst_productviewkeys.moc"
