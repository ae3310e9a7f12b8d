#pragma once

class QPainter;
struct RecordedPage;

// Draws one recorded page with the painter's origin at the paper's top left corner, in the units
// of the painter's device (its logical resolution): a PDF writer, a printer with full-page
// coordinates, an image or a widget. A caller may scale the painter to zoom.
void paintRecordedPage(QPainter& painter, const RecordedPage& page);
