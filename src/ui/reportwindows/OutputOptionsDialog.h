#pragma once

#include "ui/reportwindows/OutputOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;
class QSpinBox;

// "Output Options": shown before every report. The destination is the printer or the preview,
// never a file. Without a printer the printer destination is disabled and a note says why.
class OutputOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // `printer` receives what the printer setup changes.
    OutputOptionsDialog(QPrinter& printer, const OutputOptions& initial, bool printerAvailable,
                        QWidget* parent = nullptr);

    OutputOptions options() const;

    // The zoom choices of the preview setup, in the order the list shows them.
    static QList<PreviewZoom> zoomChoices();

private:
    void updatePrinterControls();
    void setUpPrinter();

    QPrinter& m_printer;
    QRadioButton* m_printerDestination;
    QRadioButton* m_previewDestination;
    QSpinBox* m_copies;
    QCheckBox* m_collate;
    QCheckBox* m_duplex;
    QComboBox* m_zoom;
    QLabel* m_printerName;
};
