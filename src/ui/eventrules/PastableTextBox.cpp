/*
 * Passes a paste to QPlainTextEdit only when it carries text.
 */
#include "PastableTextBox.h"

#include <QMimeData>

void PastableTextBox::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        QPlainTextEdit::insertFromMimeData(source);
}
