/*
 * Creates a named label that shows its text unformatted and belongs to the parent.
 */
#include "PlainLabel.h"

#include <QLabel>

QLabel* plainLabel(const QString& text, const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}
