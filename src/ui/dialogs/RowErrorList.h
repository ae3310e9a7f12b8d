#pragma once

#include <QStringList>

class QPlainTextEdit;
class QWidget;

// The rows of a sheet that could not be read, one "Linha %1: %2" a line, read-only and unwrapped,
// as both sheet imports show them before anything is stored.
QPlainTextEdit* rowErrorList(const QStringList& lines, QWidget* parent);
