#include "support/ModalSteps.h"
#include "support/PdfText.h"
#include "support/ReportSamples.h"
#include "support/ScriptedPrompter.h"
#include "ui/reportwindows/ReportComponent.h"
#include "ui/reportwindows/ReportStatusWindow.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

namespace {

const QString kQueue = QStringLiteral("PDF");

// The PDF printer of CUPS, set up (and cupsd started) by the project's script when missing.
QString printQueueProblem()
{
    if (!QPrinterInfo::printerInfo(kQueue).isNull())
        return QString();
    QProcess setup;
    setup.start(QStringLiteral(SCRIPTS_DIR "/setup-print-queue"), {});
    if (!setup.waitForFinished(300000) || setup.exitCode() != 0)
        return QStringLiteral("cupsd cannot run here (scripts/setup-print-queue failed: %1)")
            .arg(QString::fromLocal8Bit(setup.readAllStandardError()).trimmed());
    if (QPrinterInfo::printerInfo(kQueue).isNull())
        return QStringLiteral("the CUPS queue PDF is missing after scripts/setup-print-queue");
    return QString();
}

bool queueIsEmpty()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue});
    return lpstat.waitForFinished(10000) && lpstat.readAllStandardOutput().trimmed().isEmpty();
}

// cups-pdf writes each job into the PDF folder of the user who printed it.
QDir printedFolder()
{
    return QDir(QDir::homePath() + QStringLiteral("/PDF"));
}

QStringList printedFiles()
{
    return printedFolder().entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// The file a job sent after `before` was listed turned into, once the queue is empty.
QString waitForPrintedFile(const QStringList& before)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (queueIsEmpty()) {
            for (const QString& name : printedFiles()) {
                if (!before.contains(name))
                    return printedFolder().filePath(name);
            }
        }
        QTest::qWait(200);
    }
    return QString();
}

} // namespace

class TestReportPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsThroughCups();
    void printsFromThePreview();

private:
    QString m_problem;
};

void TestReportPrinting::initTestCase()
{
    m_problem = printQueueProblem();
}

void TestReportPrinting::printsThroughCups()
{
    if (!m_problem.isEmpty())
        QSKIP(qPrintable(m_problem));

    const QStringList before = printedFiles();

    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.printer().setPrinterName(kQueue);
    QStringList statuses;
    connect(component.statusWindow(), &ReportStatusWindow::textShown, this,
            [&](const QString& text) { statuses.append(text); });
    bool printerPreselected = false;
    ModalSteps steps;
    steps.then(QStringLiteral("outputOptions"), [&](QWidget* dialog) {
        printerPreselected = dialog->findChild<QRadioButton*>(QStringLiteral("destPrinter"))->isChecked();
        dialog->findChild<QAbstractButton*>(QStringLiteral("btnOk"))->click();
    });
    int runs = 0;
    component.execute(samplePagesJob(ReportDestination::Printer, PageOrientation::Landscape, 2, runs));
    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QVERIFY(printerPreselected);
    QCOMPARE(statuses, (QStringList{QStringLiteral("Generating page 1"), QStringLiteral("Generating page 2"),
                                    QStringLiteral("Printing page 1"), QStringLiteral("Printing page 2")}));

    const QString printed = waitForPrintedFile(before);
    QVERIFY2(!printed.isEmpty(), "no file came out of the queue");
    // The job's title names the file cups-pdf writes.
    QVERIFY2(printed.contains(QStringLiteral("ReportPrinter_Report")), qPrintable(printed));

    QCOMPARE(pdfInfoField(printed, QStringLiteral("Pages")), QStringLiteral("2"));
    // The spooler re-encodes the fonts, so the pages are read as pictures. A landscape report
    // comes out as on paper: an upright A4 sheet with the page turned a quarter to the left, so
    // its x runs up from the sheet's bottom and its y to the right from the sheet's left edge.
    constexpr int dpi = 150;
    const auto px = [](double cm) { return qRound(cm / 2.54 * dpi); };
    QList<QImage> sheets;
    for (int page = 1; page <= 2; ++page) {
        sheets.append(renderPdfPage(printed, page, dpi));
        QVERIFY(!sheets.last().isNull());
        // An upright A4 sheet (the spooler rounds it to whole points).
        QVERIFY(qAbs(sheets.last().width() - px(21.0)) <= 2 && qAbs(sheets.last().height() - px(29.7)) <= 2);
    }
    QFile::remove(printed);

    // "PAGINA1" at x 2, baseline y 3 (Arial 20): its ink ends at the baseline, 3 cm from the
    // left edge, and starts (after the side bearing of its first letter) 2 cm above the bottom.
    const QRect first = inkBox(sheets[0], QRect(px(1.5), px(15), px(2), px(14.5)));
    QVERIFY(!first.isEmpty());
    QVERIFY2(qAbs(first.right() + 1 - px(3.0)) <= px(0.05), qPrintable(QString::number(first.right())));
    QVERIFY2(first.bottom() + 1 <= px(29.7 - 2.0) && first.bottom() + 1 >= px(29.7 - 2.1),
             qPrintable(QString::number(first.bottom())));
    QVERIFY(first.height() > 2 * first.width());
    // "FIM" at x 12, y 20 stands on the second page only.
    const QRect endWindow(px(18.5), px(12), px(2), px(6.5));
    QVERIFY(inkBox(sheets[0], endWindow).isEmpty());
    const QRect end = inkBox(sheets[1], endWindow);
    QVERIFY(!end.isEmpty());
    QVERIFY2(qAbs(end.right() + 1 - px(20.0)) <= px(0.05), qPrintable(QString::number(end.right())));
    QVERIFY2(end.bottom() + 1 <= px(29.7 - 12.0) && end.bottom() + 1 >= px(29.7 - 12.1),
             qPrintable(QString::number(end.bottom())));
}

void TestReportPrinting::printsFromThePreview()
{
    if (!m_problem.isEmpty())
        QSKIP(qPrintable(m_problem));
    const QStringList before = printedFiles();

    ScriptedPrompter prompter;
    ReportComponent component(prompter, nullptr);
    component.printer().setPrinterName(kQueue);
    ModalSteps steps;
    steps
        .then(QStringLiteral("outputOptions"),
              [](QWidget* dialog) { dialog->findChild<QAbstractButton*>(QStringLiteral("btnOk"))->click(); })
        .then(QStringLiteral("reportPreview"),
              [](QWidget* preview) { preview->findChild<QAbstractButton*>(QStringLiteral("printReport"))->click(); })
        .then(QStringLiteral("printDialog"), [](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); })
        .then(QStringLiteral("reportPreview"), [](QWidget* preview) { QTest::keyClick(preview, Qt::Key_Escape); });
    int runs = 0;
    component.execute(samplePagesJob(ReportDestination::Preview, PageOrientation::Portrait, 2, runs));
    QVERIFY2(steps.done(), qPrintable(steps.trace().join(QLatin1Char(','))));
    QCOMPARE(runs, 1);

    const QString printed = waitForPrintedFile(before);
    QVERIFY2(!printed.isEmpty(), "no file came out of the queue");
    QCOMPARE(pdfInfoField(printed, QStringLiteral("Pages")), QStringLiteral("2"));
    constexpr int dpi = 150;
    const auto px = [](double cm) { return qRound(cm / 2.54 * dpi); };
    const QImage sheet = renderPdfPage(printed, 1, dpi);
    QFile::remove(printed);
    // A portrait report stands upright: "PAGINA1" runs to the right from x 2 on the baseline y 3.
    const QRect first = inkBox(sheet, QRect(px(1.5), px(1.5), px(8), px(2)));
    QVERIFY(!first.isEmpty());
    QVERIFY(first.width() > 2 * first.height());
    QVERIFY2(qAbs(first.bottom() + 1 - px(3.0)) <= px(0.05), qPrintable(QString::number(first.bottom())));
    QVERIFY2(first.left() >= px(2.0) && first.left() <= px(2.1), qPrintable(QString::number(first.left())));
}

QTEST_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"
