// The dialogs on a laptop's screen (1366×768) with large text: each window fits the screen's
// available area and every button stays within it. Run at twice the text size by its own CTest entry.
#include "support/ScriptedPrompter.h"
#include "commands/ImportPlan.h"
#include "commands/PriceMemoryCommands.h"
#include "pricememory/PriceStore.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/ImportSummaryDialog.h"
#include "ui/pricememory/PriceMemoryDialog.h"
#ifndef COTACAO_WITHOUT_SIGNING
#include "ui/signingwindow/SigningDialog.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Where the window and its buttons stand, against the screen's available area.
QStringList misfits(QWidget* window)
{
    // Returns one line of text per fault, so an empty list means that everything fits. The window
    // and its buttons are judged independently: a window that is off the screen still has its
    // buttons checked, and they are measured against the window, not against the screen.
    QStringList faults;
    const QRect area = window->screen()->availableGeometry();
    // Origin and size without the window frame, moved to screen coordinates because
    // availableGeometry() is given in those.
    const QRect placed(window->mapToGlobal(QPoint(0, 0)), window->size());
    // contains() also accepts a rectangle that touches the border, so a window exactly as large as
    // the area passes.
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
        // Buttons that a dialog keeps hidden have no meaningful place, and those without a caption
        // could not be named in the report.
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        // A button may sit several containers deep, so its origin is mapped up to the window
        // before the two rectangles are compared.
        const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
        if (!window->rect().contains(inWindow))
            faults << QStringLiteral("button \"%1\" outside its window").arg(button->text());
    }
    return faults;
}

// "Preços anteriores" opened on an empty memory: nothing here is asked.
class NoPriceMemoryWindows : public PriceMemoryWindows
{
public:
    // Each override gives the empty answer, so no further window opens while the dialog is being
    // measured.
    std::optional<QList<PriceChoice>> choosePrices(PriceMemorySession&) override { return std::nullopt; }
    QString askBidFolder() override { return {}; }
    QString askPriceListFile() override { return {}; }
    bool reviewPriceList(const PriceListReading&) override { return false; }
    std::optional<ForgetTarget> askWhatToForget(const QList<StoredBid>&, const PriceListSummary&) override
    {
        return std::nullopt;
    }
};

} // namespace

// The tests show a window, measure it on screen with misfits() and join the faults into one
// message, so that a failure lists each misplaced button and not just the first.
class TestSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void importSummary();
    void previousPrices();
    void signingDialog();
    void fileDialog();
};

void TestSmallScreen::importSummary()
{
    ImportPlan plan;
    // Fifty changes (codes 0 to 49) and fifty errors (numbers 2 to 51) give the summary far more
    // to show than the screen has lines for, and the long price makes its rows wide.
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
    // The final size and position are known only once the window is on screen; measured earlier,
    // the dialog could pass with a geometry it never has.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList faults = misfits(&dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestSmallScreen::previousPrices()
{
    // The empty memory's explanation is the longest text the window wraps.
    QTemporaryDir home;
    PriceStore store(home.filePath(QStringLiteral("cotacao/precos.sqlite")));
    ScriptedPrompter prompter;
    NoPriceMemoryWindows windows;
    PriceMemorySession session(store, {{1, QStringLiteral("CANETA"), QStringLiteral("UN"), {}, 0, {}}}, {}, prompter,
                               windows);
    session.refresh();
    PriceMemoryDialog dialog(session, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList faults = misfits(&dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

void TestSmallScreen::signingDialog()
{
#ifdef COTACAO_WITHOUT_SIGNING
    QSKIP("built without signing (poppler and NSS), as the Windows build is");
#else
    ScriptedPrompter prompter;
    SigningDialog dialog({}, QString(), QStringLiteral("123/2026"), prompter);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList faults = misfits(&dialog);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
#endif
}

void TestSmallScreen::fileDialog()
{
    QFileDialog dialog(nullptr, QStringLiteral("Salvar PDF"));
    dialog.setObjectName(QStringLiteral("savePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList faults;
    bool checked = false;
    // runFileDialog() blocks until the dialog closes, so the measuring has to happen from a timer
    // inside that wait. The reject() at the end is what lets the call below return.
    QTimer::singleShot(200, &dialog, [&] {
        faults = misfits(&dialog);
        checked = true;
        dialog.reject();
    });
    QCOMPARE(runFileDialog(dialog, nullptr), QString());
    // Without this check a timer that never fired would leave `faults` empty and the test would
    // pass unmeasured.
    QVERIFY(checked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
