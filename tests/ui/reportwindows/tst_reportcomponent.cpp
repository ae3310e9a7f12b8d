/*
 * Drives the report component as a user would, from the output options through the page count to
 * the preview and the saved PDF. A test queues its answers to the modal dialogs, then calls
 * execute, which returns once they have closed, and compares what the steps gathered. Tests of the
 * component replace its printer check with one that finds none, so the result does not depend on
 * the machine. A few tests build the options dialog or the preview directly, where a single window
 * is enough. The drawing helpers look for dark pixels where a text should be, since the preview
 * shows its pages as a picture.
 */
#include "support/ErrorBox.h"
#include "support/ModalSteps.h"
#include "support/PdfText.h"
#include "support/ReportSamples.h"
#include "support/ScriptedPrompter.h"
#include "support/UnwritableFolder.h"
#include "reports/PdfOutput.h"
#include "reports/RecordingCanvas.h"
#include "ui/reportwindows/OutputOptionsDialog.h"
#include "ui/reportwindows/PreviewPageView.h"
#include "ui/reportwindows/ReportComponent.h"
#include "ui/reportwindows/ReportPreview.h"
#include "ui/reportwindows/ReportStatusWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Looks for the base class of buttons, so it serves push and radio buttons alike. The click needs
// neither focus nor an active window, but a disabled button ignores it.
void clickChild(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Whether any pixel in the rectangle (widget pixels) is dark: text was drawn there.
bool inkIn(const QImage& image, const QRect& area)
{
    // Keeps the loops inside the image, where reading a pixel is valid. An area wholly outside
    // leaves an empty rectangle, so the loops do not run and the answer is false.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Grey runs from 0 for black to 255 for white, so a white page and light shading do
            // not count as text.
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

// Where a text placed at (x, y) cm in `size` points shows in the page view: the box over its
// baseline, one centimetre wide.
QRect textBoxOnView(const PreviewPageView& view, double x, double y, int size)
{
    // At 96 dots per inch and zoom 1, a centimetre is 96 / 2.54, about 37.8 pixels. The 0.7 makes
    // the box about as high as a capital letter: 20 points give 20 / 72 * 96 * 0.7, about 18.7
    // pixels.
    const double perCm = view.logicalDpiX() / 2.54 * view.zoom();
    const QSizeF page = view.pageSizeAtFullScale() * view.zoom();
    // The page is centred when the view is wider than it, and otherwise starts at the margin. This
    // has to follow the way the view places its page, or the boxes will miss the text.
    const double left = qMax(double(PreviewPageView::kMargin), (view.width() - page.width()) / 2);
    const double height = size / 72.0 * view.logicalDpiY() * view.zoom() * 0.7;
    return QRectF(left + x * perCm, PreviewPageView::kMargin + y * perCm - height, perCm, height).toRect();
}

} // namespace

class TestReportComponent : public QObject
{
    Q_OBJECT

private slots:
    void cancelProducesNothing_data();
    void cancelProducesNothing();
    void keyboardReturnsToTheWindow_data();
    void keyboardReturnsToTheWindow();
    void optionsOfferTheDestinations_data();
    void optionsOfferTheDestinations();
    void optionsAnswerTheKeyboard();
    void statusCountsThePages();
    void previewShowsTheRecordedPages();
    void previewZooms();
    void previewOpensAtTheChosenZoom();
    void failureInThePrintEventPropagates();
    void savePdfWritesTheTypedPath();
    void failedSaveKeepsTheOlderFile();
};

void TestReportComponent::cancelProducesNothing_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("Esc") << true;
}

// The counter of runs shows that the print callback was not called, and the list of status texts
// that the status window said nothing, not even for a moment before the end.
void TestReportComponent::cancelProducesNothing()
{
    QFETCH(bool, byEsc);
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    QStringList statuses;
    connect(component.statusWindow(), &ReportStatusWindow::textShown, this,
            [&](const QString& text) { statuses.append(text); });
    int runs = 0;
    QString title;
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [&](QWidget* dialog) {
        title = dialog->windowTitle();
        if (byEsc)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            clickChild(dialog, "btnCancelar");
    });
    // The dialogs run inside this call, so their steps have to be queued before it.
    component.execute(samplePagesJob(ReportDestination::Preview, PageOrientation::Portrait, 2, runs));

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(title, QStringLiteral("Output Options"));
    QCOMPARE(runs, 0);
    QVERIFY(statuses.isEmpty());
    QVERIFY(!component.statusWindow()->isVisible());
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

void TestReportComponent::keyboardReturnsToTheWindow_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("after Cancelar") << true;
    QTest::newRow("after the preview") << false;
}

// Closes the last window of the report in two ways, by cancelling the options and by leaving the
// preview, and expects the window that asked for the report to be active again.
void TestReportComponent::keyboardReturnsToTheWindow()
{
    QFETCH(bool, cancel);
    QWidget window;
    window.show();
    window.activateWindow();
    // Without this the check at the end could be about a window that was not active to begin with.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ScriptedPrompter prompter;
    ReportComponent component(prompter, &window);
    component.setPrinterCheck([] { return false; });
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"),
               [cancel](QWidget* dialog) { QTest::keyClick(dialog, cancel ? Qt::Key_Escape : Qt::Key_Return); });
    if (!cancel)
        steps.then(QStringLiteral("reportPreview"), [](QWidget* preview) {
            QVERIFY(QTest::qWaitForWindowActive(preview));
            QTest::keyClick(preview, Qt::Key_Escape);
        });
    int runs = 0;
    component.execute(samplePagesJob(ReportDestination::Preview, PageOrientation::Portrait, 1, runs));

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(runs, cancel ? 0 : 1);
    // The window system activates windows in its own time, so the test waits for it instead of
    // looking once.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

void TestReportComponent::optionsOfferTheDestinations_data()
{
    QTest::addColumn<bool>("printerAvailable");
    QTest::addColumn<ReportDestination>("asked");
    QTest::addColumn<ReportDestination>("chosen");

    QTest::newRow("printer asked, printer present") << true << ReportDestination::Printer << ReportDestination::Printer;
    QTest::newRow("preview asked, printer present") << true << ReportDestination::Preview << ReportDestination::Preview;
    // The one row where the choice differs from what was asked: without a printer the dialog must
    // fall back to the preview.
    QTest::newRow("printer asked, no printer") << false << ReportDestination::Printer << ReportDestination::Preview;
    QTest::newRow("preview asked, no printer") << false << ReportDestination::Preview << ReportDestination::Preview;
}

void TestReportComponent::optionsOfferTheDestinations()
{
    QFETCH(bool, printerAvailable);
    QFETCH(ReportDestination, asked);
    QFETCH(ReportDestination, chosen);

    QPrinter printer;
    OutputOptions initial;
    initial.destination = asked;
    OutputOptionsDialog dialog(printer, initial, printerAvailable);
    // The note about the missing printer is checked with isVisible, which is false for a child
    // until its window is shown.
    dialog.show();

    auto* toPrinter = dialog.findChild<QRadioButton*>(QStringLiteral("destPrinter"));
    auto* toPreview = dialog.findChild<QRadioButton*>(QStringLiteral("destPreview"));
    QCOMPARE(toPrinter->text(), QStringLiteral("&Impressora"));
    QCOMPARE(toPreview->text(), QStringLiteral("&Visualizar"));
    QCOMPARE(toPrinter->isEnabled(), printerAvailable);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("noPrinterNote"))->isVisible(), !printerAvailable);
    QCOMPARE(dialog.options().destination, chosen);
    // Never a file: the two destinations are the only choices.
    QCOMPARE(dialog.findChildren<QRadioButton*>().size(), 2);
}

// Fills in the dialog by keyboard alone: Alt+C and Up for two copies, Alt+F for both sides, Alt+V
// for the preview, and Enter to accept. The options read afterwards show that each key reached its
// control.
void TestReportComponent::optionsAnswerTheKeyboard()
{
    QPrinter printer;
    OutputOptions initial;
    initial.destination = ReportDestination::Printer;
    OutputOptionsDialog dialog(printer, initial, true);
    dialog.show();
    dialog.activateWindow();
    // Access keys are shortcuts, and these work only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.findChild<QSpinBox*>(QStringLiteral("copies")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(&dialog, Qt::Key_V, Qt::AltModifier);
    // An access key clicks its button after a short animation.
    QTRY_VERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("destPreview"))->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const OutputOptions chosen = dialog.options();
    QCOMPARE(chosen.destination, ReportDestination::Preview);
    QCOMPARE(chosen.copies, 2);
    QVERIFY(chosen.duplex);
    // No key touched the zoom, so it must still be the initial 100 percent.
    QCOMPARE(chosen.zoom, (PreviewZoom{PreviewZoom::Mode::Percent, 100}));
}

void TestReportComponent::statusCountsThePages()
{
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    ReportStatusWindow* status = component.statusWindow();
    QStringList seenWhileDrawing;
    ReportJob job;
    job.print = [&](PageCanvas& canvas) {
        for (int page = 1; page <= 3; ++page) {
            // The canvas starts with its first page open, so three pages take two calls to
            // newPage.
            if (page > 1)
                canvas.newPage();
            // Read while the job is still drawing, because the status window is hidden again by
            // the time the preview opens.
            seenWhileDrawing.append(status->isVisible() ? status->text() : QStringLiteral("(hidden)"));
        }
    };
    bool statusHiddenInPreview = false;
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"), [&](QWidget* preview) {
            statusHiddenInPreview = !status->isVisible();
            QTest::keyClick(preview, Qt::Key_Escape);
        });
    component.execute(job);

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(status->windowTitle(), QStringLiteral("Report Status"));
    QCOMPARE(seenWhileDrawing, (QStringList{QStringLiteral("Generating page 1"), QStringLiteral("Generating page 2"),
                                            QStringLiteral("Generating page 3")}));
    QVERIFY(statusHiddenInPreview);
}

void TestReportComponent::previewShowsTheRecordedPages()
{
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    int runs = 0;
    // Filled while the preview is open and checked after it has closed. The page fields start at
    // -1, which is no valid page, so a step that did not run cannot pass for page 0.
    struct Seen
    {
        QString title;
        QRect geometry;
        double zoom = 0;
        QSize pageOnScreen;
        QString pageCount;
        bool page1Text = false, page1Blank = false, page2Text = false, page2Blank = false, lastHasEnd = false;
        int afterPageDown = -1, afterEnd = -1, afterHome = -1, afterTyping = -1;
    } seen;
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"), [&](QWidget* window) {
            auto* preview = static_cast<ReportPreview*>(window);
            // Its keys are window shortcuts: they work once the window is active.
            QVERIFY(QTest::qWaitForWindowActive(preview));
            auto* view = preview->findChild<PreviewPageView*>();
            seen.title = preview->windowTitle();
            seen.geometry = preview->frameGeometry();
            seen.zoom = preview->zoomFactor();
            seen.pageOnScreen = view->pageSizeAtFullScale().toSize();
            seen.pageCount = preview->findChild<QLabel*>(QStringLiteral("pageCount"))->text();
            QImage image = view->grab().toImage();
            seen.page1Text = inkIn(image, textBoxOnView(*view, 2.0, 3.0, 20));
            // The spot at 12 by 20 cm is blank on the first two pages and has text on the last. It
            // proves that the view really changes pages and that the dark pixels are not just a
            // frame or a shadow.
            seen.page1Blank = !inkIn(image, textBoxOnView(*view, 12.0, 20.0, 20));
            // Keys go where the user's keys go: to the control with the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
            seen.afterPageDown = preview->page();
            image = view->grab().toImage();
            seen.page2Text = inkIn(image, textBoxOnView(*view, 2.0, 3.0, 20));
            seen.page2Blank = !inkIn(image, textBoxOnView(*view, 12.0, 20.0, 20));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            seen.afterEnd = preview->page();
            seen.lastHasEnd = inkIn(view->grab().toImage(), textBoxOnView(*view, 12.0, 20.0, 20));
            QTest::keyClick(preview, Qt::Key_Home);
            seen.afterHome = preview->page();
            auto* number = preview->findChild<QSpinBox*>(QStringLiteral("pageNumber"));
            number->setFocus();
            // The field already shows a page number, and the selection makes the typed 2 replace
            // it.
            number->selectAll();
            QTest::keyClick(number, Qt::Key_2);
            QTest::keyClick(number, Qt::Key_Return);
            seen.afterTyping = preview->page();
            QTest::keyClick(preview, Qt::Key_Escape);
        });
    component.execute(samplePagesJob(ReportDestination::Preview, PageOrientation::Portrait, 3, runs));

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    // Moving between pages must not draw the report again: the preview shows the pages recorded in
    // a single run.
    QCOMPARE(runs, 1);
    QCOMPARE(seen.title, QStringLiteral("Report Preview"));
    QCOMPARE(seen.geometry, QGuiApplication::primaryScreen()->availableGeometry());
    QCOMPARE(seen.zoom, 1.0);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    // An A4 page at full scale: at 96 dots per inch, 21 cm by 29.7 cm come to 794 by 1123 pixels.
    QCOMPARE(seen.pageOnScreen, QSizeF(21.0 / 2.54 * dpi, 29.7 / 2.54 * dpi).toSize());
    QCOMPARE(seen.pageCount, QStringLiteral("de 3"));
    QVERIFY(seen.page1Text);
    QVERIFY(seen.page1Blank);
    // Pages count from 0 in the code and from 1 in the window, so Page Down from the first page
    // gives 1 and typing 2 also gives 1.
    QCOMPARE(seen.afterPageDown, 1);
    QVERIFY(seen.page2Text);
    QVERIFY(seen.page2Blank);
    QCOMPARE(seen.afterEnd, 2);
    QVERIFY(seen.lastHasEnd);
    QCOMPARE(seen.afterHome, 0);
    QCOMPARE(seen.afterTyping, 1);
}

void TestReportComponent::previewZooms()
{
    int runs = 0;
    RecordingCanvas canvas(PageOrientation::Landscape);
    // Calls the print callback on a recording canvas, which gives the preview its pages without
    // the options dialog or the component.
    samplePagesJob(ReportDestination::Preview, PageOrientation::Landscape, 1, runs).print(canvas);
    const RecordedReport report = canvas.takeReport();
    ReportPreview preview(report, {PreviewZoom::Mode::Percent, 100}, false);
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* view = preview.findChild<PreviewPageView*>();
    auto* scroll = preview.findChild<QScrollArea*>();
    const QSizeF page = view->pageSizeAtFullScale();

    preview.zoomIn();
    // The steps from 100 percent are 125 upwards and 75 downwards, so one step in and two out go
    // 1.25, 1.0, 0.75.
    QCOMPARE(preview.zoomFactor(), 1.25);
    preview.zoomOut();
    preview.zoomOut();
    QCOMPARE(preview.zoomFactor(), 0.75);
    QCOMPARE(view->size(), view->sizeHint());

    clickChild(&preview, "zoomWholePage");
    const QSize room = scroll->viewport()->size();
    QVERIFY(page.width() * preview.zoomFactor() <= room.width());
    QVERIFY(page.height() * preview.zoomFactor() <= room.height());
    // Fitting is not enough, as a tiny page would fit too. With its margins the page must also
    // fill the width or the height to within two pixels.
    QVERIFY(qAbs(page.width() * preview.zoomFactor() + 2 * PreviewPageView::kMargin - room.width()) < 2 ||
            qAbs(page.height() * preview.zoomFactor() + 2 * PreviewPageView::kMargin - room.height()) < 2);

    clickChild(&preview, "zoomPageWidth");
    QVERIFY(view->width() <= scroll->viewport()->width());
    // Allows up to 40 pixels of unused width, so the test does not depend on the exact rounding.
    QVERIFY(view->width() > scroll->viewport()->width() - 40);
    // Fitted zooms follow the window.
    const double before = preview.zoomFactor();
    // Only the width grows, so a zoom fitted to the width has to grow with it. The new size may be
    // handled later, hence the wait.
    preview.resize(1000, 600);
    QTRY_VERIFY(preview.zoomFactor() > before);
}

void TestReportComponent::previewOpensAtTheChosenZoom()
{
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    QList<double> zooms;
    // Runs one whole report on the shared component and notes the zoom its preview opens with. A
    // negative choice leaves the zoom box as the dialog offers it.
    const auto chooseAndLook = [&](int choice) {
        ModalSteps steps;
        steps
            .then(QStringLiteral("outputOptions"),
                  [choice](QWidget* dialog) {
                      if (choice >= 0)
                          dialog->findChild<QComboBox*>(QStringLiteral("previewZoom"))->setCurrentIndex(choice);
                      clickChild(dialog, "btnOk");
                  })
            .then(QStringLiteral("reportPreview"), [&](QWidget* preview) {
                zooms.append(static_cast<ReportPreview*>(preview)->zoomFactor());
                QTest::keyClick(preview, Qt::Key_Escape);
            });
        int runs = 0;
        component.execute(samplePagesJob(ReportDestination::Preview, PageOrientation::Portrait, 1, runs));
        return steps.done();
    };
    const int half = int(OutputOptionsDialog::zoomChoices().indexOf(PreviewZoom{PreviewZoom::Mode::Percent, 50}));
    // A zoom missing from the list would give -1, which the lambda above takes as "leave the box
    // alone", so it has to be ruled out first.
    QVERIFY(half >= 0);
    QVERIFY(chooseAndLook(half));
    // The preview setup holds for the next report of the session.
    QVERIFY(chooseAndLook(-1));
    QCOMPARE(zooms, (QList<double>{0.5, 0.5}));
}

// The job fails after starting its second page. The error must come out of execute with its own
// text, the status window must be hidden, and no preview may open, so the options dialog is the
// only step queued.
void TestReportComponent::failureInThePrintEventPropagates()
{
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    ReportJob job;
    job.print = [](PageCanvas& canvas) {
        canvas.newPage();
        throw IoError(IoError::FileNotFound);
    };
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); });
    const QString box = errorBoxOf([&] { component.execute(job); });

    QCOMPARE(box, IoError(IoError::FileNotFound).boxText());
    QVERIFY(steps.done());
    QVERIFY(!component.statusWindow()->isVisible());
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

void TestReportComponent::savePdfWritesTheTypedPath()
{
    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    QTemporaryDir dir;
    // The path goes through a subfolder and back, so the file must end up as conf.pdf in the
    // temporary folder itself. The subfolder has to exist for such a path to resolve, and it is
    // created before the report runs.
    const QString path = dir.filePath(QStringLiteral("saida/../conf.pdf"));
    int runs = 0;
    QString offeredName;
    QString fieldWithKeyboard;
    QString startFolder;
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"),
              [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier); })
        .then(QStringLiteral("savePdfDialog"),
              [&](QWidget* dialog) {
                  QTRY_VERIFY(QApplication::focusWidget() &&
                              QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
                  auto* edit = static_cast<QLineEdit*>(QApplication::focusWidget());
                  fieldWithKeyboard = edit->objectName();
                  offeredName = edit->text();
                  startFolder = static_cast<QFileDialog*>(dialog)->directory().absolutePath();
                  edit->selectAll();
                  QTest::keyClicks(edit, path);
                  QTest::keyClick(edit, Qt::Key_Return);
              })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    QDir(dir.path()).mkdir(QStringLiteral("saida"));
    ReportJob job = samplePagesJob(ReportDestination::Preview, PageOrientation::Landscape, 2, runs);
    job.title = QStringLiteral("Conferência de preços");
    component.execute(job);

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(fieldWithKeyboard, QStringLiteral("fileNameEdit"));
    QCOMPARE(offeredName, QStringLiteral("conferencia.pdf"));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A machine may have no documents folder, and the dialog is then expected to start in the home
    // folder.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    // Canonical paths compare equal even when one of them goes through a symbolic link.
    QCOMPARE(QDir(startFolder).canonicalPath(), QDir(documents).canonicalPath());
    QString error;
    const QList<PdfPage> pages = readPdfPages(dir.filePath(QStringLiteral("conf.pdf")), &error);
    QVERIFY2(pages.size() == 2, qPrintable(error));
    QVERIFY(pages[1].word(QStringLiteral("PAGINA2")));
    // A viewer and a screen reader name the document by the report, not by the file.
    QCOMPARE(pdfInfoField(dir.filePath(QStringLiteral("conf.pdf")), QStringLiteral("Title")), job.title);
    // Saving must use the pages already recorded for the preview, not call the print callback a
    // second time.
    QCOMPARE(runs, 1);
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

// Tries to save over an existing PDF in a folder that cannot be written. The user must be asked
// about replacing it and then told why it failed, the preview must stay open, and the older file
// must keep its bytes.
void TestReportComponent::failedSaveKeepsTheOlderFile()
{
    UnwritableFolder folder;
    QVERIFY2(folder.isReady(), qPrintable(folder.why()));
    const QByteArray older = "%PDF-1.4 the proposal printed last week";
    // The older file has to be put in place before the folder is closed to writing.
    folder.put(QStringLiteral("proposta.pdf"), older);
    folder.close();
    const QString path = folder.path() + QStringLiteral("/proposta.pdf");

    int runs = 0;
    ReportJob job = samplePagesJob(ReportDestination::Printer, PageOrientation::Landscape, 2, runs);
    job.pdfFileName = QStringLiteral("proposta.pdf");
    // The same failure the PDF writer meets on its own in that folder.
    RecordingCanvas canvas(job.orientation);
    job.print(canvas);
    // Confirms that the folder really makes the PDF writer fail, and with which text. Through the
    // preview the same failure must show the Portuguese message expected below instead.
    const QString failure = errorBoxOf([&] { saveReportPdf(canvas.report(), QStringLiteral("x"), path); });
    QCOMPARE(failure, QStringLiteral("Disk full."));

    ScriptedPrompter prompter;
    // The prompter is given its two messages in the order they must come: the question about
    // replacing the file, answered with OK, and then the error.
    prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                    QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?").arg(QDir::toNativeSeparators(path)),
                    MessageAnswer::Ok);
    // The box of a file the user chose names it as the system writes paths, and says why in Portuguese.
    prompter.expect(MessageKind::Error,
                    QStringLiteral("Não foi possível gravar %1: disco cheio.").arg(QDir::toNativeSeparators(path)));
    ReportComponent component(prompter, nullptr);
    component.setPrinterCheck([] { return false; });
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [](QWidget* dialog) { clickChild(dialog, "btnOk"); })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { clickChild(preview, "savePdf"); })
        .then(QStringLiteral("savePdfDialog"),
              [&](QWidget*) {
                  // The path is typed into the focused field, and the object name is what makes
                  // the cast below valid.
                  QTRY_VERIFY(QApplication::focusWidget() &&
                              QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit"));
                  auto* edit = static_cast<QLineEdit*>(QApplication::focusWidget());
                  edit->selectAll();
                  QTest::keyClicks(edit, path);
                  QTest::keyClick(edit, Qt::Key_Return);
              })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    component.execute(job);

    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing the whole content catches a file that was emptied or partly written before the
    // failure, which checking that it exists would miss.
    QCOMPARE(file.readAll(), older);
}

QTEST_MAIN(TestReportComponent)
#include "tst_reportcomponent.moc"
