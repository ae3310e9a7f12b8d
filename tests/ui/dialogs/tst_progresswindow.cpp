#include "ui/dialogs/ProgressWindow.h"

#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

// The colour on the screen at a fraction of the bar's width, half way down: what the user sees,
// read back from the display, not from the widget.
QRgb shownAt(ProgressWindow& barra, qreal fraction)
{
    const QImage shot = barra.screen()->grabWindow(barra.winId()).toImage();
    const QRect bar = barra.bar()->geometry();
    return shot.pixel(bar.x() + int(bar.width() * fraction), bar.center().y());
}

} // namespace

class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void look();
    void phaseKeepsBarUntilMoved();
    void userCannotCloseIt();
    void barDrawnFromFirstRow();
    void lastPositionReachesScreen();
};

void TestProgressWindow::look()
{
    ProgressWindow barra;
    QCOMPARE(barra.windowTitle(), QStringLiteral("Convertendo arquivo de produtos ..."));
    QCOMPARE(barra.size(), QSize(445, 25));
    QCOMPARE(barra.bar()->geometry(), QRect(0, 0, 445, 25));
    QCOMPARE(barra.bar()->minimum(), 0);
    QCOMPARE(barra.bar()->maximum(), 100);
    QCOMPARE(barra.bar()->value(), 0);
    const Qt::WindowFlags flags = barra.windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowSystemMenuHint)));
    QVERIFY(!barra.isVisible());
}

void TestProgressWindow::phaseKeepsBarUntilMoved()
{
    ProgressWindow barra;
    barra.beginPhase(QStringLiteral("Carregando dados dos produtos..."));
    QVERIFY(barra.isVisible());
    QVERIFY(barra.bar()->property("smooth").toBool());
    barra.setPosition(100);
    barra.close();
    QVERIFY(!barra.isVisible());

    barra.beginPhase(QStringLiteral("Gravando dados dos produtos..."));
    QCOMPARE(barra.windowTitle(), QStringLiteral("Gravando dados dos produtos..."));
    QCOMPARE(barra.bar()->value(), 100);
    barra.setPosition(0);
    QCOMPARE(barra.bar()->value(), 0);
    barra.close();
}

void TestProgressWindow::userCannotCloseIt()
{
    ProgressWindow barra;
    barra.beginPhase(QStringLiteral("Gravando dados dos produtos..."));
    QVERIFY(!barra.QWidget::close());
    QTest::keyClick(&barra, Qt::Key_Escape);
    QVERIFY(barra.isVisible());
    barra.close();
    QVERIFY(!barra.isVisible());
}

void TestProgressWindow::barDrawnFromFirstRow()
{
    // Under a window manager a window reaches the screen a while after it is shown; the rows of a
    // phase run without returning to the event loop, so a phase that starts before that moves a
    // bar nobody sees. Run under a window manager as well as offscreen.
    ProgressWindow barra;
    barra.beginPhase(QStringLiteral("Carregando dados dos produtos..."));
    QVERIFY(barra.windowHandle()->isExposed());
    barra.setPosition(50);
    const QRgb empty = shownAt(barra, 0.75);
    QVERIFY(shownAt(barra, 0.25) != empty);
    barra.setPosition(100);
    QVERIFY(shownAt(barra, 0.75) != empty);
    barra.close();

    // Shown again for the next phase: exposed again before its first row.
    barra.beginPhase(QStringLiteral("Gravando dados dos produtos..."));
    QVERIFY(barra.windowHandle()->isExposed());
    barra.setPosition(0);
    QCOMPARE(shownAt(barra, 0.25), empty);
    barra.close();
}

// Rows faster than the display are not each painted at once, but the last position set reaches
// the screen with the next return to the event loop: a phase stopped by an error box shows where
// it stopped.
void TestProgressWindow::lastPositionReachesScreen()
{
    ProgressWindow barra;
    barra.beginPhase(QStringLiteral("Carregando dados dos produtos..."));
    barra.setPosition(10);
    const QRgb empty = shownAt(barra, 0.75);
    for (int percent = 11; percent <= 60; ++percent)
        barra.setPosition(percent);
    QTRY_VERIFY(shownAt(barra, 0.55) != empty);
    QCOMPARE(shownAt(barra, 0.65), empty);
    barra.close();
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
