#pragma once

#include "reports/ReportJob.h"
#include "ui/reportwindows/OutputOptions.h"

#include <QObject>

#include <functional>
#include <memory>

class Prompter;
class QPrinter;
class QWidget;
class ReportStatusWindow;
struct RecordedReport;

// RvSystem1, the report component: "Output Options", then one run of the print event into a
// recording while "Report Status" counts the pages, then the printer or the modal preview.
class ReportComponent : public QObject, public ReportSystem
{
    Q_OBJECT

public:
    ReportComponent(Prompter& prompter, QWidget* window);
    ~ReportComponent() override;

    void execute(const ReportJob& job) override;

    // The printer the reports go to; the output options and Qt's printer setup change it.
    QPrinter& printer();
    ReportStatusWindow* statusWindow() const { return m_status; }
    // Whether any printer is installed; the printer destination is offered only then.
    void setPrinterCheck(std::function<bool()> printerAvailable) { m_printerAvailable = std::move(printerAvailable); }

private:
    RecordedReport produce(const ReportJob& job);
    void print(const RecordedReport& report);
    void preview(const RecordedReport& report, const ReportJob& job);
    void printFromPreview(const RecordedReport& report, QWidget* preview);

    Prompter& m_prompter;
    QWidget* m_window;
    std::unique_ptr<QPrinter> m_printer;
    ReportStatusWindow* m_status;
    OutputOptions m_options;
    std::function<bool()> m_printerAvailable;
};
