#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The user's documents folder, or the home folder where there is none.
QString documentsFolder();

// Runs one of the program's file dialogs: Qt's own, dates in Portuguese, the file-name field given
// the keyboard so that a full path typed there and Enter is enough, opened in the folder of the last
// file chosen in a dialog of the same object name. Returns the file chosen, or an empty text.
QString runFileDialog(QFileDialog& dialog, QWidget* parent);
