/*
 * Fills a read-only, unwrapped text box with the given lines, joined by line breaks; an empty list
 * leaves the box empty.
 */
#include "RowErrorList.h"

#include <QPlainTextEdit>

QPlainTextEdit* rowErrorList(const QStringList& lines, QWidget* parent)
{
    auto* errors = new QPlainTextEdit(parent);
    errors->setObjectName(QStringLiteral("errors"));
    errors->setAccessibleName(QStringLiteral("Linhas com erro"));
    errors->setReadOnly(true);
    errors->setLineWrapMode(QPlainTextEdit::NoWrap);
    errors->setPlainText(lines.join(QLatin1Char('\n')));
    return errors;
}
