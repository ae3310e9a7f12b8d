/*
 * Shows one page of a recorded report as a widget and offers the same page to assistive technology
 * as text. setPage and setZoom change the state and request a repaint, and paintEvent draws the
 * sheet from pageSizeAtFullScale times the zoom. The accessible object reads through pageText(),
 * which caches the text of the current page. The report is held by reference and must outlive the
 * view.
 */
#include "PreviewPageView.h"

#include "reports/PagePainter.h"
#include "reports/RecordedReport.h"
#include "ui/dialogs/AccessibleText.h"

#include <QAccessible>

#include <QPainter>

namespace {

// One page of a report in the preview: a picture on the screen, read as its texts in reading order.
class PreviewPageAccessible : public ReadOnlyTextAccessible
{
public:
    explicit PreviewPageAccessible(PreviewPageView* view) : ReadOnlyTextAccessible(view, QAccessible::Document) {}

    QString text(QAccessible::Text t) const override
    {
        // The page number is only a fallback for a view without an accessible name. Pages count
        // from 0 inside, so page 0 of 3 reads "Página 1 de 3".
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Página %1 de %2").arg(view()->page() + 1).arg(view()->pageCount());
        return ReadOnlyTextAccessible::text(t);
    }
    int characterCount() const override { return int(view()->pageText().size()); }

protected:
    QString textRange(int from, int count) const override { return view()->pageText().mid(from, count); }

private:
    PreviewPageView* view() const { return static_cast<PreviewPageView*>(widget()); }
};

QAccessibleInterface* previewPageInterface(const QString& className, QObject* object)
{
    // The class name and the widget check justify the cast; for other objects the null result lets
    // Qt ask its remaining factories.
    if (className == QLatin1String("PreviewPageView") && object && object->isWidgetType())
        return new PreviewPageAccessible(static_cast<PreviewPageView*>(object));
    return nullptr;
}

} // namespace

PreviewPageView::PreviewPageView(const RecordedReport& report, QWidget* parent) : QWidget(parent), m_report(report)
{
    // Before anything asks for the page's interface; Qt keeps one copy of a factory however often.
    QAccessible::installFactory(previewPageInterface);
    setObjectName(QStringLiteral("previewPage"));
    // Qt no longer clears the background, so paintEvent has to cover the whole widget, which its
    // first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPageView::setPage(int index)
{
    const int before = m_page;
    // Out-of-range requests stop at the nearest end: with 3 pages, index 7 shows page 2.
    m_page = qBound(0, index, int(m_report.pages.size()) - 1);
    update();
    if (m_page == before || !QAccessible::isActive())
        return;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // Must be read before pageText() below replaces the cache. If the previous page's text was
    // never fetched, the old text is reported as empty.
    const QString oldText = m_textPage == before ? m_pageText : QString();
    QAccessibleTextUpdateEvent text(this, 0, oldText, pageText());
    QAccessible::updateAccessibility(&text);
}

int PreviewPageView::pageCount() const
{
    return int(m_report.pages.size());
}

const QString& PreviewPageView::pageText() const
{
    // m_textPage starts at -1, which matches no page, so the first call fills the cache. The
    // returned reference points to that cache and its content changes with the page.
    if (m_textPage != m_page) {
        m_textPage = m_page;
        m_pageText = m_page < m_report.pages.size() ? m_report.pages.at(m_page).readingText() : QString();
    }
    return m_pageText;
}

void PreviewPageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    updateGeometry();
    update();
}

QSizeF PreviewPageView::pageSizeAtFullScale() const
{
    const QSizeF cm = m_report.pageSizeCm();
    // Centimetres to inches to pixels: an A4 width of 21 cm at 96 dpi gives about 793.7.
    return QSizeF(cm.width() / 2.54 * logicalDpiX(), cm.height() / 2.54 * logicalDpiY());
}

QSize PreviewPageView::sizeHint() const
{
    const QSizeF page = pageSizeAtFullScale() * m_zoom;
    // Rounded up so that no part of a pixel is cut off: 793.7 at zoom 1 becomes 794, plus a margin
    // of 12 on both sides, 818.
    return QSize(qCeil(page.width()) + 2 * kMargin, qCeil(page.height()) + 2 * kMargin);
}

void PreviewPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    const QSizeF pageSize = pageSizeAtFullScale() * m_zoom;
    // Centres the sheet in a wider widget but never closer to the left edge than the margin;
    // vertically it stays at the top margin.
    const QPointF origin(qMax(double(kMargin), (width() - pageSize.width()) / 2), kMargin);
    const QRectF paper(origin, pageSize);
    // The shadow goes first, 3 pixels down and right, so the white sheet covers all but its edge.
    painter.fillRect(paper.translated(3, 3), Qt::black);
    painter.fillRect(paper, Qt::white);
    if (m_report.pages.isEmpty())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(paper);
    // Moving before scaling keeps the origin in widget pixels; the page is then drawn in
    // full-scale coordinates and enlarged by the painter.
    painter.translate(origin);
    painter.scale(m_zoom, m_zoom);
    paintRecordedPage(painter, m_report.pages.at(m_page));
}
