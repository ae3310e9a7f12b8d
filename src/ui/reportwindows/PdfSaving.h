#pragma once

#include <QString>

class Prompter;
class QWidget;
struct RecordedReport;

// "Salvar PDF…": asks where, in a save dialog whose file-name field has the keyboard, starting in
// the user's documents folder with `fileName`; confirms replacing an existing file; writes the
// document whole and only then replaces the file. A failure shows the error box and leaves an
// older file as it was. Returns the path written, or an empty text. The document is titled `title`,
// or after the printing job where none is given.
QString savePdfInteractively(const RecordedReport& report, const QString& fileName, Prompter& prompter, QWidget* parent,
                             const QString& title = QString());

// The save dialog of the PDF commands: Qt's own, in the user's documents folder, `fileName`
// offered and its field given the keyboard. Returns the path chosen, or an empty text.
QString askPdfFileName(const QString& title, const QString& objectName, const QString& fileName, QWidget* parent);

// True when nothing is at `path` or the user agreed to replace it.
bool mayReplace(const QString& path, Prompter& prompter);

// askPdfFileName until the name chosen is new or its replacing agreed: "Cancelar" on the replace
// question goes back to the dialog. An empty text when the dialog is cancelled.
QString askPdfFileNameToWrite(const QString& title, const QString& objectName, const QString& fileName,
                              Prompter& prompter, QWidget* parent);
