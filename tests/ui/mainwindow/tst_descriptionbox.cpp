#include "ui/mainwindow/DescriptionBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

class Lines : public TextPieces
{
public:
    explicit Lines(QStringList lines) : m_lines(std::move(lines)) {}
    qsizetype count() const override { return m_lines.size(); }
    QString at(qsizetype index) const override { return m_lines.value(index); }

private:
    QStringList m_lines;
};

QFont boxFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    return font;
}

// The read-only text box the description box stands in for, set up as the product view had it.
QPlainTextEdit* referenceBox(QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setFont(boxFont());
    box->setGeometry(24, 16, 450, 89);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setReadOnly(true);
    box->setBackgroundRole(QPalette::Button);
    box->viewport()->setBackgroundRole(QPalette::Button);
    return box;
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral(" ESPECIFICAÇÃO %1, COR AZUL, EMBALAGEM COM %2 FOLHAS").arg(i).arg(i % 7 * 100);
    return lines;
}

} // namespace

class TestDescriptionBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsItsText();
    void looksLikeTextBox_data();
    void looksLikeTextBox();
    void laysOutOnlyWhatIsShown();
    void mouseSelectionAndCopy();
};

void TestDescriptionBox::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestDescriptionBox::holdsItsText()
{
    DescriptionBox box;
    box.resize(450, 89);
    box.setPlainText(QStringLiteral(" ABC DEF"));
    QCOMPARE(box.toPlainText(), QStringLiteral(" ABC DEF"));

    const QStringList lines = numberedLines(500) << QString() << QStringLiteral(" FIM");
    box.setPieces(std::make_shared<Lines>(lines));
    QCOMPARE(box.toPlainText(), lines.join(QString()));
    QCOMPARE(box.selectedText(), QString());
    box.selectAll();
    QCOMPARE(box.selectedText(), lines.join(QString()));

    // A new text starts unselected, at its top.
    box.verticalScrollBar()->setValue(10);
    box.setPlainText(QString());
    QCOMPARE(box.toPlainText(), QString());
    QCOMPARE(box.selectedText(), QString());
    QCOMPARE(box.verticalScrollBar()->value(), 0);
}

void TestDescriptionBox::looksLikeTextBox_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("scrolledTo"); // -1: the end, through the End key

    const QStringList many = numberedLines(3000);
    QTest::newRow("one line") << QStringList{QStringLiteral(" TINTA AZUL")} << 0;
    QTest::newRow("wrapped, fits") << numberedLines(2) << 0;
    QTest::newRow("word longer than the box")
        << QStringList{QStringLiteral(" ") + QString(300, QLatin1Char('W')), QStringLiteral(" AB CD")} << -1;
    QTest::newRow("many lines, top") << many << 0;
    QTest::newRow("many lines, scrolled") << many << 1;
    QTest::newRow("many lines, far down") << many << 2500;
    QTest::newRow("many lines, end") << many << -1;
}

// Line for line and pixel for pixel what the text box showed, wherever it is scrolled to: the
// lines laid out a piece at a time break where the whole text would, and the end is the real end.
void TestDescriptionBox::looksLikeTextBox()
{
    QFETCH(QStringList, pieces);
    QFETCH(int, scrolledTo);

    QWidget expectedWindow;
    QWidget actualWindow;
    for (QWidget* window : {&expectedWindow, &actualWindow}) {
        window->resize(500, 120);
        window->setBackgroundRole(QPalette::Button);
        window->setAutoFillBackground(true);
    }
    QPlainTextEdit* expected = referenceBox(&expectedWindow);
    auto* actual = DescriptionBox::create(&actualWindow, "desc", {24, 16, 450, 89}, QString(), boxFont());
    actual->show();
    expectedWindow.show();
    actualWindow.show();
    expected->setPlainText(pieces.join(QString()));
    actual->setPieces(std::make_shared<Lines>(pieces));
    QCoreApplication::processEvents();

    if (scrolledTo < 0) {
        actual->setFocus();
        QTest::keyClick(actual, Qt::Key_End);
        expected->verticalScrollBar()->setValue(expected->verticalScrollBar()->maximum());
        QCOMPARE(actual->verticalScrollBar()->value(), actual->verticalScrollBar()->maximum());
        actual->clearFocus();
    } else {
        // Scrolled as the user drags the slider, through the estimated range.
        expected->verticalScrollBar()->setValue(scrolledTo);
        actual->verticalScrollBar()->setValue(scrolledTo);
    }
    QCoreApplication::processEvents();
    QCOMPARE(actual->verticalScrollBar()->value(), expected->verticalScrollBar()->value());
    QCOMPARE(actual->verticalScrollBar()->pageStep(), expected->verticalScrollBar()->pageStep());
    // Short of the end of a long text the range is an estimate, and so is the slider: the text
    // shown is compared then, and the whole box where the range is known.
    const bool rangeKnown = scrolledTo < 0 || expected->verticalScrollBar()->maximum() == 0;
    if (rangeKnown)
        QCOMPARE(actual->verticalScrollBar()->maximum(), expected->verticalScrollBar()->maximum());
    const QImage expectedImage =
        (rangeKnown ? static_cast<QWidget*>(&expectedWindow) : expected->viewport())->grab().toImage();
    const QImage actualImage =
        (rangeKnown ? static_cast<QWidget*>(&actualWindow) : actual->viewport())->grab().toImage();
    if (actualImage != expectedImage) {
        expectedImage.save(QDir::temp().filePath(QStringLiteral("descriptionbox-expected.png")));
        actualImage.save(QDir::temp().filePath(QStringLiteral("descriptionbox-actual.png")));
        QFAIL("the box does not look like the text box (pictures in the temporary folder)");
    }
}

// Showing a long text costs the lines shown, not the text: most of it is never laid out, and the
// end is reachable all the same.
void TestDescriptionBox::laysOutOnlyWhatIsShown()
{
    QWidget window;
    auto* box = DescriptionBox::create(&window, "desc", {24, 16, 450, 89}, QString(), boxFont());
    box->show();
    window.show();
    const QStringList lines = numberedLines(20000);
    box->setPieces(std::make_shared<Lines>(lines));
    QCoreApplication::processEvents();
    QVERIFY(!box->layoutComplete());
    QVERIFY2(box->laidOutLines() < 200, qPrintable(QString::number(box->laidOutLines())));
    QVERIFY(box->verticalScrollBar()->maximum() > 10000);

    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QVERIFY(box->layoutComplete());
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    QCOMPARE(box->verticalScrollBar()->maximum() + box->verticalScrollBar()->pageStep(), int(box->laidOutLines()));
}

// A drag selects what it selects in the text box, scrolled or not, and the keyboard copies it.
void TestDescriptionBox::mouseSelectionAndCopy()
{
    QWidget expectedWindow;
    QWidget actualWindow;
    QPlainTextEdit* expected = referenceBox(&expectedWindow);
    auto* actual = DescriptionBox::create(&actualWindow, "desc", {24, 16, 450, 89}, QString(), boxFont());
    actual->show();
    expectedWindow.show();
    actualWindow.show();
    const QStringList lines = numberedLines(50);
    expected->setPlainText(lines.join(QString()));
    actual->setPieces(std::make_shared<Lines>(lines));
    QCoreApplication::processEvents();

    for (const int scrolledTo : {0, 3}) {
        expected->verticalScrollBar()->setValue(scrolledTo);
        actual->verticalScrollBar()->setValue(scrolledTo);
        for (QWidget* viewport : {expected->viewport(), actual->viewport()}) {
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
            QTest::mouseMove(viewport, QPoint(120, 30));
            QTest::mouseMove(viewport, QPoint(210, 48));
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(210, 48));
        }
        const QString selected = expected->textCursor().selectedText();
        QVERIFY(selected.size() > 20);
        QCOMPARE(actual->selectedText(), selected);
    }

    QApplication::clipboard()->clear();
    actual->setFocus();
    QTest::keyClick(actual, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), actual->selectedText());
}

QTEST_MAIN(TestDescriptionBox)
#include "tst_descriptionbox.moc"
