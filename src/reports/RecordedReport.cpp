#include "RecordedReport.h"

QSizeF RecordedReport::pageSizeCm() const
{
    if (orientation == PageOrientation::Landscape)
        return QSizeF(29.7, 21.0);
    return QSizeF(21.0, 29.7);
}
