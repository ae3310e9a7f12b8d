/*
 * Pins down a progress window's initial look, its reuse from one phase to the next, and its
 * refusal to close at the user's hand. Each test builds its own window, so none depends on
 * another's state.
 */
#include "ui/ProgressWindow.h"

#include <QProgressBar>
#include <QTest>

class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void look();
    void phaseKeepsBarUntilMoved();
    void userCannotCloseIt();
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
    // One flag left set makes the masked value non-zero and fails the check.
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

    // The same window reopens with a new title, yet the bar stays at 100 until setPosition(0)
    // moves it.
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
    // The qualified call sends the close event a user's attempt would; false means it was refused.
    // Unqualified close() below does hide the window.
    QVERIFY(!barra.QWidget::close());
    QTest::keyClick(&barra, Qt::Key_Escape);
    QVERIFY(barra.isVisible());
    barra.close();
    QVERIFY(!barra.isVisible());
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
