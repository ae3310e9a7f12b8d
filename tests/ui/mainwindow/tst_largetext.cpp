#include "support/ScriptedPrompter.h"
#include "support/WindowFixture.h"
#include "commands/ImportPlan.h"
#include "reports/PrintText.h"
#include "reports/RecordingCanvas.h"
#include "ui/dialogs/ImportSummaryDialog.h"
#include "ui/dialogs/MessageBoxPrompter.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/dialogs/SupplierDialog.h"
#include "ui/mainwindow/DescriptionBox.h"
#include "ui/reportwindows/OutputOptionsDialog.h"
#include "ui/reportwindows/ReportPreview.h"
#include "ui/reportwindows/ReportStatusWindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Large text: the program is run with QT_SCALE_FACTOR 1, 1.5 and 2 (one CTest entry each, on an
// offscreen screen big enough for the scaled windows, and on a laptop's, where the main window
// scrolls). At every scale each window keeps its layout: every control inside its parent and on
// the screen, no two shown controls over one another, every caption and button text within its
// control, the control with the keyboard in view.

namespace {

// Parts of Qt's own composite controls (a spin box's edit, a scroll area's viewport and bars) are
// laid out by Qt; the controls themselves are checked, and so is what a scroll area holds.
bool isPartOfComposite(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    while (parent && !parent->isWindow()) {
        if (auto* scroller = qobject_cast<const QScrollArea*>(parent);
            scroller && scroller->widget() && scroller->widget() != widget && scroller->widget()->isAncestorOf(widget))
            return false;
        if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent) ||
            qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QStatusBar*>(parent))
            return true;
        parent = parent->parentWidget();
    }
    return false;
}

QString nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

QString shownText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->buddy() ? QString(label->text()).remove(QLatin1Char('&')) : label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    return QString();
}

QStringList layoutFaults(QWidget* window, const QList<const QWidget*>& overlays = {})
{
    QStringList faults;
    const QRect screen = window->screen()->availableGeometry();
    // The window itself: its frame is the window manager's (offscreen makes one up), and so is a
    // maximised window's size.
    if (!window->isMaximized() && !screen.contains(window->geometry()))
        faults << QStringLiteral("window %1 %2 off the screen %3")
                      .arg(nameOf(window), QDebug::toString(window->geometry()), QDebug::toString(screen));

    QList<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || isPartOfComposite(widget))
            continue;
        shown << widget;
        const QWidget* parent = widget->parentWidget();
        if (!parent->rect().contains(widget->geometry()))
            faults << QStringLiteral("%1 %2 outside its parent %3")
                          .arg(nameOf(widget), QDebug::toString(widget->geometry()), nameOf(parent));

        // A control squeezed below what its own text and style need is clipped.
        const QSize least = widget->minimumSizeHint();
        if (widget->parentWidget()->layout() && least.isValid() &&
            (widget->width() < least.width() || widget->height() < least.height()))
            faults << QStringLiteral("%1 %2 smaller than it needs, %3")
                          .arg(nameOf(widget), QDebug::toString(widget->size()), QDebug::toString(least));

        const QString text = shownText(widget);
        if (text.isEmpty() || (qobject_cast<QLabel*>(widget) && static_cast<QLabel*>(widget)->wordWrap()))
            continue;
        const QFontMetrics metrics(widget->font());
        QRect room = widget->contentsRect();
        if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QToolButton*>(widget))
            room.adjust(2, 2, -2, -2); // the button's frame
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (metrics.horizontalAdvance(line) > room.width())
                faults << QStringLiteral("%1: \"%2\" is %3 wide in %4")
                              .arg(nameOf(widget), line)
                              .arg(metrics.horizontalAdvance(line))
                              .arg(room.width());
        }
        if (metrics.height() * text.count(QLatin1Char('\n')) + metrics.ascent() > room.height())
            faults << QStringLiteral("%1: \"%2\" is taller than %3").arg(nameOf(widget), text).arg(room.height());
    }

    // Siblings only: a control lies on its parent by design.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            if (a->parentWidget() != b->parentWidget() || overlays.contains(a) || overlays.contains(b))
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 %2 over %3 %4")
                              .arg(nameOf(a), QDebug::toString(a->geometry()), nameOf(b),
                                   QDebug::toString(b->geometry()));
        }
    }
    return faults;
}

// The control with the keyboard lies wholly in view, also where the client area scrolls.
QStringList focusOutOfView()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    const QRect seen = focus->visibleRegion().boundingRect();
    if (seen == focus->rect())
        return {};
    // A control larger than the scrolled view (the help text) fills it.
    for (const QWidget* up = focus->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (auto* scroller = qobject_cast<const QScrollArea*>(up)) {
            const QSize view = scroller->viewport()->size();
            if (focus->width() > view.width() || focus->height() > view.height())
                if (seen.size() == focus->size().boundedTo(view))
                    return {};
            break;
        }
    }
    return {QStringLiteral("%1 with the keyboard shows only %2 of itself")
                .arg(nameOf(focus), QDebug::toString(focus->visibleRegion().boundingRect()))};
}

#define CHECK_LAYOUT(window, ...)                                                                                      \
    do {                                                                                                               \
        const QStringList faults = layoutFaults(window, ##__VA_ARGS__) + focusOutOfView();                             \
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("at scale %1:\n").arg(scale()) + faults.join('\n')));     \
    } while (false)

QString scale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
}

} // namespace

class TestLargeText : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowViews();
    void dialogsAndSmallWindows();
    void messageBox();
    void importSummaryColumns();
    void preview();
};

void TestLargeText::mainWindowViews()
{
    WindowFixture f;
    f.setProducts(
        {WindowFixture::product(123456, QStringLiteral("PAPEL SULFITE A4 75 G"), QStringLiteral("RESMA"),
                                QStringLiteral("12345.00"), QStringLiteral("MARCA BOA"), QStringLiteral("1234.5678")),
         WindowFixture::product(2, QStringLiteral("CANETA"), QStringLiteral("CX"), QStringLiteral("1.00"))});
    QVERIFY(f.open());
    CHECK_LAYOUT(&f.window());

    QVERIFY(f.openProducts());
    CHECK_LAYOUT(&f.window());
    for (int i = 0; i < 4; ++i) {
        f.key(Qt::Key_Tab);
        CHECK_LAYOUT(&f.window());
    }

    f.key(Qt::Key_Escape);
    f.window().Cotaopelocdigo1Click();
    CHECK_LAYOUT(&f.window());
    f.key(Qt::Key_Escape);
    f.window().Cotaopelonome1Click();
    CHECK_LAYOUT(&f.window());
    f.key(Qt::Key_Escape);

    // The help text lies over the whole client area by design.
    f.window().Ajuda1Click();
    QVERIFY(f.c().Memo1->isVisible());
    CHECK_LAYOUT(&f.window(), {f.c().Memo1.get()});
}

void TestLargeText::dialogsAndSmallWindows()
{
    ScriptedPrompter prompter;
    SupplierDialog supplier(prompter);
    supplier.show();
    CHECK_LAYOUT(&supplier);

    ProgressWindow progress;
    progress.setCaption(QStringLiteral("Convertendo arquivo de produtos ..."));
    progress.show();
    CHECK_LAYOUT(&progress);

    QPrinter printer;
    for (bool printerAvailable : {true, false}) {
        OutputOptionsDialog options(printer, OutputOptions{}, printerAvailable);
        options.show();
        CHECK_LAYOUT(&options);
    }

    ReportStatusWindow status;
    status.showNow();
    status.showPage(QStringLiteral("Gerando página %p"), 1234);
    CHECK_LAYOUT(&status);
}

void TestLargeText::messageBox()
{
    MessageBoxPrompter prompter;
    QStringList faults;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen)
            return;
        seen = true;
        faults = layoutFaults(box);
        box->buttons().constFirst()->click();
    });
    poll.start();
    prompter.confirm(QStringLiteral("Voce Já emitiu uma proposta oficial. Deseja reemiti-la?\r\r"
                                    "Voce deverá inutilizar a proposta emitida anteriormente!"));
    QVERIFY(seen);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("at scale %1:\n").arg(scale()) + faults.join('\n')));
}

// Every column of the import's changes, "Marca nova" the last, in sight without scrolling sideways
// wherever the screen has room for the window's designed width.
void TestLargeText::importSummaryColumns()
{
    ImportPlan plan;
    ImportChange change;
    change.codigo = 123456;
    change.nome = QStringLiteral("PAPEL SULFITE A4 75 G");
    change.valorAntes = 99999999999.9999;
    change.valorDepois = 99999999999.9999;
    change.marcaDepois = QStringLiteral("MARCA BOA");
    plan.changes.append(change);
    ImportSummaryDialog dialog(plan, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("changes"));
    QVERIFY(table);
    // Shrunk to the screen's width, the window scrolls by design.
    if (dialog.width() >= dialog.screen()->availableGeometry().width() - 16)
        QSKIP("the screen is narrower than the window: it scrolls by design");
    QTRY_VERIFY(!table->horizontalScrollBar()->isVisible());
    QVERIFY(table->columnWidth(5) >= table->fontMetrics().horizontalAdvance(QStringLiteral("Marca nova")));
    CHECK_LAYOUT(&dialog);
}

void TestLargeText::preview()
{
    RecordingCanvas canvas(PageOrientation::Landscape);
    imprime_texto(canvas, QStringLiteral("CONFERÊNCIA"), QStringLiteral("Arial"), 1.0, 2, 14);
    canvas.newPage();
    const RecordedReport report = canvas.takeReport();
    for (bool maximized : {true, false}) {
        ReportPreview preview(report, PreviewZoom{}, true);
        QStringList faults;
        QTimer::singleShot(0, &preview, [&] {
            faults = layoutFaults(&preview);
            preview.reject();
        });
        preview.run(maximized);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("at scale %1:\n").arg(scale()) + faults.join('\n')));
    }

    // A screen narrower than the tool buttons, as a laptop's is at twice the size: the window still
    // fits it, and every button is reached by scrolling the strip they lie on.
    ReportPreview preview(report, PreviewZoom{}, true);
    preview.show();
    const QRect area = preview.screen()->availableGeometry();
    preview.setGeometry(QRect(area.topLeft(), QSize(420, qMin(500, area.height()))));
    QTRY_COMPARE(preview.width(), 420);
    // The strip grows by its scroll bar once the layout has heard of it.
    QTRY_VERIFY(layoutFaults(&preview).isEmpty());
    const QStringList faults = layoutFaults(&preview);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    auto* strip = preview.findChild<QScrollArea*>(QStringLiteral("previewTools"));
    QVERIFY(strip);
    QVERIFY(strip->horizontalScrollBar()->isVisible());
    // The strip keeps the buttons' whole height above its scroll bar.
    QVERIFY(strip->viewport()->height() >= strip->widget()->minimumSizeHint().height());
    auto* close = preview.findChild<QToolButton*>(QStringLiteral("closePreview"));
    close->setFocus();
    strip->ensureWidgetVisible(close);
    QVERIFY(strip->viewport()->rect().contains(close->geometry().translated(strip->widget()->pos())));
}

QTEST_MAIN(TestLargeText)
#include "tst_largetext.moc"
