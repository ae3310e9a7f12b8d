#pragma once

#include <QWidget>

struct RecordedReport;

// One page of a recorded report on the screen, at a zoom where 1 puts a centimetre of paper on a
// centimetre of screen (at the screen's logical resolution). Only the page shown is painted.
class PreviewPageView : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPageView(const RecordedReport& report, QWidget* parent = nullptr);

    void setPage(int index);
    int page() const { return m_page; }
    int pageCount() const;
    // The shown page's texts in reading order, for assistive technology.
    const QString& pageText() const;
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    // The paper's size on the screen at zoom 1, in pixels.
    QSizeF pageSizeAtFullScale() const;
    // The blank border around the page, in pixels.
    static constexpr int kMargin = 12;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const RecordedReport& m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    mutable QString m_pageText;
    mutable int m_textPage = -1;
};
