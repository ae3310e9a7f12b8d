#pragma once

#include "reports/PageCanvas.h"
#include "reports/ReportJob.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Stands in for the report component: records every job, answers the output options with OK or
// Cancel, and on OK runs the print event on a canvas that keeps each text with its place. Widths
// are deterministic: characters × size × 0.02 cm.
class FakeReportSystem : public ReportSystem
{
public:
    struct Item
    {
        int page = 0;
        QString text;
        int size = 0;
        double x = 0;
        double y = 0;
    };

    void execute(const ReportJob& job) override;

    // Cancel in the output options: the print event is not called.
    void setCancel(bool cancel) { m_cancel = cancel; }
    // Runs inside execute(), before the print event, to look at the program as the report sees it.
    void setOnExecute(std::function<void()> hook) { m_onExecute = std::move(hook); }

    const QList<ReportJob>& jobs() const { return m_jobs; }
    // What the print event of the last run drew.
    const QVector<Item>& items() const { return m_items; }
    QStringList texts() const;
    // The first item with this text, or an item with page 0.
    Item find(const QString& text) const;

private:
    class Canvas;

    QList<ReportJob> m_jobs;
    QVector<Item> m_items;
    bool m_cancel = false;
    std::function<void()> m_onExecute;
};
