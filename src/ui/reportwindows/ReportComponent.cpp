/*
 * Runs a report job from the options dialog to paper or preview. execute asks for the options,
 * produce runs the job's print function once into a recording, and that recording goes either to
 * print or to preview, where it can be printed or saved again and again. One printer object, made
 * on demand, is shared by the dialogs and the printing. A CommandError raised while printing
 * leaves execute on the direct path, but ends in a message box when the printing was started from
 * the preview.
 */
#include "ReportComponent.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "reports/RecordingCanvas.h"
#include "ui/reportwindows/OutputOptionsDialog.h"
#include "ui/reportwindows/PdfSaving.h"
#include "ui/reportwindows/ReportPreview.h"
#include "ui/reportwindows/ReportPrinting.h"
#include "ui/reportwindows/ReportStatusWindow.h"
#include "ui/reportwindows/SigningModule.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QWidget>

namespace {

const QString kGeneratingFormat = QStringLiteral("Generating page %p");
const QString kPrintingFormat = QStringLiteral("Printing page %p");

} // namespace

ReportComponent::ReportComponent(Prompter& prompter, QWidget* window)
    : m_prompter(prompter), m_window(window), m_status(new ReportStatusWindow(window)),
      m_printerAvailable([] { return !QPrinterInfo::availablePrinterNames().isEmpty(); })
{
    setObjectName(QStringLiteral("RvSystem1"));
}

ReportComponent::~ReportComponent()
{
    // The status window belongs to the main window when there is one.
    if (!m_window)
        delete m_status;
}

// Created on first use and then kept, so what the user sets up for one report still holds for the
// next.
QPrinter& ReportComponent::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A spooler without a default printer leaves the name empty; take the first one it has.
        if (m_printer->printerName().isEmpty()) {
            const QStringList names = QPrinterInfo::availablePrinterNames();
            if (!names.isEmpty())
                m_printer->setPrinterName(names.constFirst());
        }
    }
    return *m_printer;
}

void ReportComponent::execute(const ReportJob& job)
{
    // Hand the keyboard back to the window beneath, also where no window manager does it.
    const auto giveBackKeyboard = qScopeGuard([this] {
        if (m_window && m_window->isVisible())
            m_window->activateWindow();
    });
    // Asked once, so that the options dialog and the choice of destination below work from the
    // same answer.
    const bool printerAvailable = m_printerAvailable();
    OutputOptions initial = m_options;
    initial.destination = job.destination;
    // Copies are asked for each report; a count left over from the last one would waste paper.
    initial.copies = 1;
    OutputOptionsDialog options(printer(), initial, printerAvailable, m_window);
    if (options.exec() != QDialog::Accepted)
        return;
    // Stored only after acceptance: a cancelled dialog leaves the options of the last report as
    // they were.
    m_options = options.options();

    const RecordedReport report = produce(job);
    // With no printer installed the report goes to the preview, even if the printer was the chosen
    // destination.
    if (m_options.destination == ReportDestination::Printer && printerAvailable) {
        QPrinter& out = printer();
        out.setCopyCount(m_options.copies);
        out.setCollateCopies(m_options.collate);
        // Auto turns the sheet on the edge that keeps a landscape report upright.
        out.setDuplex(m_options.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
        print(report);
    } else {
        preview(report, job);
    }
}

RecordedReport ReportComponent::produce(const ReportJob& job)
{
    m_status->showNow();
    // A guard rather than a plain call, so the status window also goes away when the job's print
    // function throws.
    const auto hide = qScopeGuard([this] { m_status->hide(); });
    RecordingCanvas canvas(job.orientation);
    // Must be set before the job draws, or the first pages would go uncounted.
    canvas.setPageStarted([this](int page) { m_status->showPage(kGeneratingFormat, page); });
    if (job.print)
        job.print(canvas);
    return canvas.takeReport();
}

void ReportComponent::print(const RecordedReport& report)
{
    m_status->showNow();
    const auto hide = qScopeGuard([this] { m_status->hide(); });
    printRecordedReport(report, printer(), [this](int page) { m_status->showPage(kPrintingFormat, page); });
}

void ReportComponent::preview(const RecordedReport& report, const ReportJob& job)
{
    ReportPreview window(report, m_options.zoom, m_printerAvailable(), m_window);
    // The lambdas hold references to the report, the job and this local window; that works because
    // run below blocks until the preview is closed.
    connect(&window, &ReportPreview::printRequested, &window, [&] { printFromPreview(report, &window); });
    connect(&window, &ReportPreview::savePdfRequested, &window,
            [&] { savePdfInteractively(report, job.pdfFileName, m_prompter, &window, job.title); });
#ifdef COTACAO_WITHOUT_SIGNING
    window.removeSigning();
#else
    QString noSigning;
    // Null when there is no usable module; noSigning then holds the reason, which disables the
    // button and becomes its tip.
    const SigningFunctions* signing = signingFunctions(&noSigning);
    window.setSigningUnavailable(signing ? signing->unavailable() : noSigning);
    connect(&window, &ReportPreview::signedPdfRequested, &window, [&] {
        if (signing)
            signing->saveSignedPdf(report, {job.processo, job.fornecedorCnpjCpf, job.title}, job.pdfFileName,
                                   m_prompter, &window);
    });
#endif
    window.run(job.previewMaximized);
}

void ReportComponent::printFromPreview(const RecordedReport& report, QWidget* preview)
{
    QPrinter& out = printer();
    QPrintDialog dialog(&out, preview);
    dialog.setObjectName(QStringLiteral("printDialog"));
    // Both options are off because printRecordedReport sends the whole recording to the printer
    // and knows no page range.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const int answer = dialog.exec();
    // Done before the answer is looked at, so the preview gets the keyboard back after a cancel
    // too.
    preview->activateWindow();
    if (answer != QDialog::Accepted)
        return;
    // The preview stays open whatever happens to the printing.
    try {
        print(report);
    } catch (const CommandError& error) {
        m_prompter.errorBox(error);
    }
}
