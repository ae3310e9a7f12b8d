/*
 * Records drawing calls as data: setFont and gotoXY change the current face, size and position,
 * and print stores a text with them on the newest page. Printing leaves the position where it was.
 */
#include "RecordingCanvas.h"

RecordingCanvas::RecordingCanvas(PageOrientation orientation)
{
    m_report.orientation = orientation;
    m_report.pages.append(RecordedPage());
}

void RecordingCanvas::setPageStarted(std::function<void(int page)> pageStarted)
{
    m_pageStarted = std::move(pageStarted);
    // The constructor has already opened the first page, so it is reported here; newPage reports
    // the later ones.
    if (m_pageStarted)
        m_pageStarted(int(m_report.pages.size()));
}

void RecordingCanvas::setFont(const QString& face, int sizePoints)
{
    m_face = face;
    m_size = sizePoints;
}

double RecordingCanvas::textWidth(const QString& text) const
{
    return m_measure.widthCm(m_face, m_size, text);
}

void RecordingCanvas::gotoXY(double x, double y)
{
    m_x = x;
    m_y = y;
}

void RecordingCanvas::print(const QString& text)
{
    m_report.pages.last().items.append(PlacedText{text, m_face, m_size, m_x, m_y});
}

void RecordingCanvas::newPage()
{
    m_report.pages.append(RecordedPage());
    if (m_pageStarted)
        m_pageStarted(int(m_report.pages.size()));
}
