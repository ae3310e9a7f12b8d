#pragma once

#include <QFont>
#include <QString>

// The family a report face is drawn in. The layouts ask for Windows faces; the metric-compatible
// free faces take their place, so widths and line breaks stay those of the original faces.
QString reportFontFamily(const QString& face);

// The font for a report text of `size` points. Unhinted, so a width does not depend on the
// resolution of the device (screen, printer, PDF) it is drawn on.
QFont reportFont(const QString& face, int size);
