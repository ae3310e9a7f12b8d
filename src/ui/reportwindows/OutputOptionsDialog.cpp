/*
 * Builds the options window from an initial OutputOptions and reads the controls back into a new
 * one through options(). The destination decides whether copies, collation and duplex can be
 * edited, which updatePrinterControls keeps in step with the radio button. setUpPrinter exchanges
 * those three values with the system's print dialog by way of the caller's QPrinter. The zoom list
 * and its reading share zoomChoices(), so a position in the combo box is also a position in that
 * list.
 */
#include "OutputOptionsDialog.h"

#include "ui/dialogs/AccessibleText.h"
#include "ui/eventrules/ScreenCentre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The percentage is shown for Percent mode only; the two fitted modes ignore it, so {PageWidth,
// 100} reads "Largura da página".
QString zoomText(const PreviewZoom& zoom)
{
    switch (zoom.mode) {
    case PreviewZoom::Mode::PageWidth:
        return QStringLiteral("Largura da página");
    case PreviewZoom::Mode::WholePage:
        return QStringLiteral("Página inteira");
    case PreviewZoom::Mode::Percent:
        break;
    }
    return QString::number(zoom.percent) + QStringLiteral(" %");
}

QString printerText(const QPrinter& printer)
{
    // An empty name means that no particular printer is set, so a placeholder is shown instead of
    // a blank label.
    return printer.printerName().isEmpty() ? QStringLiteral("(impressora padrão)") : printer.printerName();
}

} // namespace

QList<PreviewZoom> OutputOptionsDialog::zoomChoices()
{
    using Mode = PreviewZoom::Mode;
    // The constructor fills the combo box in this order and options() looks the answer up by
    // index, so both must use this one list. The fitted modes carry percent 100, the struct's
    // default, because the comparison with the initial zoom covers the percentage too.
    return {{Mode::Percent, 50},  {Mode::Percent, 75},    {Mode::Percent, 100},  {Mode::Percent, 150},
            {Mode::Percent, 200}, {Mode::PageWidth, 100}, {Mode::WholePage, 100}};
}

// The printer is held by reference and must outlive the dialog. The controls are filled before any
// signal is connected, so setting the initial values triggers no handler.
OutputOptionsDialog::OutputOptionsDialog(QPrinter& printer, const OutputOptions& initial, bool printerAvailable,
                                         QWidget* parent)
    : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("outputOptions"));
    setWindowTitle(QStringLiteral("Output Options"));

    auto* destinationBox = new QGroupBox(QStringLiteral("Destino"), this);
    m_printerDestination = new QRadioButton(QStringLiteral("&Impressora"), destinationBox);
    m_printerDestination->setObjectName(QStringLiteral("destPrinter"));
    m_previewDestination = new QRadioButton(QStringLiteral("&Visualizar"), destinationBox);
    m_previewDestination->setObjectName(QStringLiteral("destPreview"));
    auto* noPrinter = new QLabel(QStringLiteral("Nenhuma impressora instalada: o relatório só pode ser visualizado."),
                                 destinationBox);
    noPrinter->setObjectName(QStringLiteral("noPrinterNote"));
    noPrinter->setTextFormat(Qt::PlainText);
    noPrinter->setVisible(!printerAvailable);
    auto* destinationLayout = new QVBoxLayout(destinationBox);
    destinationLayout->addWidget(m_printerDestination);
    destinationLayout->addWidget(m_previewDestination);
    destinationLayout->addWidget(noPrinter);

    auto* printerBox = new QGroupBox(QStringLiteral("Impressão"), this);
    m_printerName = new ValueLabel(printerText(printer), printerBox);
    m_printerName->setAccessibleName(QStringLiteral("Impressora"));
    m_printerName->setObjectName(QStringLiteral("printerName"));
    m_printerName->setTextFormat(Qt::PlainText);
    auto* setup = new QPushButton(QStringLiteral("C&onfigurar impressora..."), printerBox);
    setup->setObjectName(QStringLiteral("printerSetup"));
    // Push buttons in a dialog become the default one when they get the focus. Turning that off
    // leaves Enter with OK even while this button is focused.
    setup->setAutoDefault(false);
    // Depends on there being a printer, not on the destination chosen, so the printer can be set
    // up while the preview is selected.
    setup->setEnabled(printerAvailable);
    m_copies = new QSpinBox(printerBox);
    m_copies->setObjectName(QStringLiteral("copies"));
    // The spin box clamps to this range, so an initial count of 0 becomes 1, and a count coming
    // back from the print dialog is limited the same way.
    m_copies->setRange(1, 999);
    m_copies->setValue(initial.copies);
    m_collate = new QCheckBox(QStringLiteral("A&grupar cópias"), printerBox);
    m_collate->setObjectName(QStringLiteral("collate"));
    m_collate->setChecked(initial.collate);
    m_duplex = new QCheckBox(QStringLiteral("&Frente e verso"), printerBox);
    m_duplex->setObjectName(QStringLiteral("duplex"));
    m_duplex->setChecked(initial.duplex);
    auto* printerLayout = new QFormLayout(printerBox);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printerName, 1);
    printerRow->addWidget(setup);
    printerLayout->addRow(QStringLiteral("Impressora:"), printerRow);
    auto* copiesLabel = new QLabel(QStringLiteral("&Cópias:"), printerBox);
    copiesLabel->setBuddy(m_copies);
    printerLayout->addRow(copiesLabel, m_copies);
    printerLayout->addRow(m_collate);
    printerLayout->addRow(m_duplex);

    auto* previewBox = new QGroupBox(QStringLiteral("Visualização"), this);
    installAccessibleInterfaces();
    m_zoom = new CaptionedComboBox(previewBox);
    m_zoom->setObjectName(QStringLiteral("previewZoom"));
    const QList<PreviewZoom> zooms = zoomChoices();
    for (const PreviewZoom& zoom : zooms)
        m_zoom->addItem(zoomText(zoom));
    // indexOf compares mode and percentage. {Percent, 100} is found at index 2; {Percent, 125} is
    // not in the list, gives -1 and falls back to index 0, which is 50 %.
    m_zoom->setCurrentIndex(qMax(0, int(zooms.indexOf(initial.zoom))));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom inicial:"), previewBox);
    zoomLabel->setBuddy(m_zoom);
    // A combo box is announced by its value unless it has a name: the caption says what it is.
    m_zoom->setAccessibleName(QStringLiteral("Zoom inicial"));
    auto* previewLayout = new QFormLayout(previewBox);
    previewLayout->addRow(zoomLabel, m_zoom);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(destinationBox);
    layout->addWidget(printerBox);
    layout->addWidget(previewBox);
    layout->addLayout(buttons);
    // Ties the window to the size its layout asks for, so the user cannot resize it and it follows
    // changes in its contents, such as a longer printer name.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_printerDestination->setEnabled(printerAvailable);
    // An initial choice of the printer is honoured only if there is one; in the other cases the
    // preview is checked, so one of the two is selected from the start.
    if (printerAvailable && initial.destination == ReportDestination::Printer)
        m_printerDestination->setChecked(true);
    else
        m_previewDestination->setChecked(true);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setup, &QPushButton::clicked, this, &OutputOptionsDialog::setUpPrinter);
    connect(m_printerDestination, &QRadioButton::toggled, this, &OutputOptionsDialog::updatePrinterControls);
    // The initial destination was set before the connection was made, so the controls are brought
    // into line once by hand.
    updatePrinterControls();
    // The final size has to be known before the window is centred.
    adjustSize();
    centreOnScreen(this);
}

// Disabled controls are read as well, so with the preview as destination the copies, collation and
// duplex still carry the values last shown. The QPrinter is not touched here; those three reach
// the caller in the returned struct.
OutputOptions OutputOptionsDialog::options() const
{
    OutputOptions options;
    options.destination = m_printerDestination->isChecked() ? ReportDestination::Printer : ReportDestination::Preview;
    options.copies = m_copies->value();
    options.collate = m_collate->isChecked();
    options.duplex = m_duplex->isChecked();
    // Maps the combo box position back to its zoom. An index outside the list would yield a
    // default PreviewZoom, which is 100 %.
    options.zoom = zoomChoices().value(m_zoom->currentIndex());
    return options;
}

void OutputOptionsDialog::updatePrinterControls()
{
    // Copies and duplex only mean something on paper; the preview prints with its own settings.
    const bool toPrinter = m_printerDestination->isChecked();
    m_copies->setEnabled(toPrinter);
    m_collate->setEnabled(toPrinter);
    m_duplex->setEnabled(toPrinter);
}

// Copies the three settings to the printer, runs the system dialog on it and, if accepted, copies
// the result back into the controls. The first step makes the system dialog open with what the
// user has already entered here.
void OutputOptionsDialog::setUpPrinter()
{
    m_printer.setCopyCount(m_copies->value());
    m_printer.setCollateCopies(m_collate->isChecked());
    m_printer.setDuplex(m_duplex->isChecked() ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    QPrintDialog dialog(&m_printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const int answer = dialog.exec();
    activateWindow();
    // After a cancel the controls stay as they were; the printer keeps the values copied above,
    // which are the same ones.
    if (answer != QDialog::Accepted)
        return;
    m_printerName->setText(printerText(m_printer));
    m_copies->setValue(m_printer.copyCount());
    m_collate->setChecked(m_printer.collateCopies());
    // Any two-sided mode ticks the box, long side and short side alike. The box holds only yes or
    // no, so opening the setup again passes DuplexAuto.
    m_duplex->setChecked(m_printer.duplex() != QPrinter::DuplexNone);
}
