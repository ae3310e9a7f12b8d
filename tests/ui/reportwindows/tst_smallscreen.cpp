// The dialogs on a laptop's screen (1366×768) with large text: each window fits the screen's
// available area and every button stays within it. Run at twice the text size by its own CTest entry.
#include "support/ScriptedPrompter.h"
#include "sheets/ImportPlan.h"
#include "FileDialogs.h"
#include "ImportSummaryDialog.h"
#include "SigningDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Where the window and its buttons stand, against the screen's available area.
QStringList misfits(QWidget* window)
{
    QStringList faults;
    const QRect area = window->screen()->availableGeometry();
    const QRect placed(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (!area.contains(placed))
        faults << QStringLiteral("%1 at %2,%3 %4×%5 outside %6×%7")
                      .arg(window->objectName())
                      .arg(placed.x())
                      .arg(placed.y())
                      .arg(placed.width())
                      .arg(placed.height())
                      .arg(area.width())
                      .arg(area.height());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!window->rect().contains(inWindow))
            faults << QStringLiteral("button \"%1\" outside its window").arg(button->text());
    }
    return faults;
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void importSummary();
    void signingDialog();
    void fileDialog();
};

void TestSmallScreen::importSummary()
{
    ImportPlan plan;
    for (int i = 0; i < 50; ++i) {
        ImportChange change;
        change.codigo = i;
        change.nome = QStringLiteral("PRODUTO %1").arg(i);
        change.valorDepois = 99999999999.9999;
        plan.changes.append(change);
        plan.errors.append({i + 2, QStringLiteral("marca sem preço")});
    }
    ImportSummaryDialog dialog(plan, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList faults = misfits(&dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestSmallScreen::signingDialog()
{
    ScriptedPrompter prompter;
    SigningDialog dialog({}, QString(), QStringLiteral("123/2026"), prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList faults = misfits(&dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestSmallScreen::fileDialog()
{
    QFileDialog dialog(nullptr, QStringLiteral("Salvar PDF"));
    dialog.setObjectName(QStringLiteral("savePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList faults;
    bool checked = false;
    QTimer::singleShot(200, &dialog, [&] {
        faults = misfits(&dialog);
        checked = true;
        dialog.reject();
    });
    QCOMPARE(runFileDialog(dialog, nullptr), QString());
    QVERIFY(checked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
