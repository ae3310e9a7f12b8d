#pragma once

#include <QLineEdit>
#include <QString>

// Assigning the text an edit already holds is no change: no text-changed event, and the caret and
// the selection stay as they are.
inline void assignText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}
