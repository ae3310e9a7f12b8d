/*
 * Replays recorded texts on a painter, turning centimetres into device units and restoring the
 * painter's state afterwards.
 */
#include "PagePainter.h"

#include "reports/RecordedReport.h"
#include "reports/ReportFonts.h"

#include <QPaintDevice>
#include <QPainter>

void paintRecordedPage(QPainter& painter, const RecordedPage& page)
{
    const QPaintDevice* device = painter.device();
    // An inch is 2.54 cm, so at 96 dpi one centimetre is about 37.8 units.
    const double unitsPerCmX = device->logicalDpiX() / 2.54;
    const double unitsPerCmY = device->logicalDpiY() / 2.54;
    painter.save();
    painter.setPen(Qt::black);
    QString face;
    // No item's font is set yet; later items set one only on a change.
    int size = -1;
    for (const PlacedText& item : page.items) {
        if (item.face != face || item.size != size) {
            face = item.face;
            size = item.size;
            painter.setFont(reportFont(face, size));
        }
        painter.drawText(QPointF(item.x * unitsPerCmX, item.y * unitsPerCmY), item.text);
    }
    painter.restore();
}
