#pragma once

#include "reports/PageCanvas.h"
#include "reports/RecordedReport.h"
#include "reports/TextMeasure.h"

#include <functional>

// The canvas a report's print event draws on: it keeps every text with its place, page by page.
// The first page is open from the start.
class RecordingCanvas : public PageCanvas
{
public:
    explicit RecordingCanvas(PageOrientation orientation);

    // Called with the number of each page as it is opened, the first one included, so a status
    // window can follow the run.
    void setPageStarted(std::function<void(int page)> pageStarted);

    void setFont(const QString& face, int sizePoints) override;
    double textWidth(const QString& text) const override;
    void gotoXY(double x, double y) override;
    void print(const QString& text) override;
    void newPage() override;

    const RecordedReport& report() const { return m_report; }
    RecordedReport takeReport() { return std::move(m_report); }

private:
    RecordedReport m_report;
    std::function<void(int)> m_pageStarted;
    mutable TextMeasure m_measure;
    QString m_face = QStringLiteral("Arial");
    int m_size = 10;
    double m_x = 0;
    double m_y = 0;
};
