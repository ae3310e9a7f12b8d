/*
 * Runs report jobs in memory: execute() notes the job, empties the item list, calls the hook and,
 * unless cancelled, hands the print callback a canvas that appends to that list. texts() and
 * find() read the same list, so they cover the last run only.
 */
#include "FakeReportSystem.h"

class FakeReportSystem::Canvas : public PageCanvas
{
public:
    explicit Canvas(QVector<Item>& items) : m_items(items) {}

    void setFont(const QString&, int sizePoints) override { m_size = sizePoints; }
    double textWidth(const QString& text) const override { return text.size() * m_size * 0.02; }
    void gotoXY(double x, double y) override
    {
        m_x = x;
        m_y = y;
    }
    void print(const QString& text) override { m_items.append({m_page, text, m_size, m_x, m_y}); }
    void newPage() override { ++m_page; }

private:
    QVector<Item>& m_items;
    int m_page = 1;
    int m_size = 0;
    double m_x = 0;
    double m_y = 0;
};

void FakeReportSystem::execute(const ReportJob& job)
{
    m_jobs.append(job);
    m_items.clear();
    if (m_onExecute)
        m_onExecute();
    // Checked after the hook, so a hook may still cancel this run; the items are already cleared
    // by then.
    if (m_cancel)
        return;
    Canvas canvas(m_items);
    if (job.print)
        job.print(canvas);
}

QStringList FakeReportSystem::texts() const
{
    QStringList out;
    for (const Item& item : m_items)
        out << item.text;
    return out;
}

FakeReportSystem::Item FakeReportSystem::find(const QString& text) const
{
    for (const Item& item : m_items) {
        if (item.text == text)
            return item;
    }
    return {};
}
