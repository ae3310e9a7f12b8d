#pragma once

class QFileDialog;

// Qt's own windows (save, open, the folder chooser, print) in Brazilian Portuguese: Qt's translation
// of its texts, the few texts that translation lacks, and the Brazilian locale as the default. Call
// once at start-up, after the application object exists.
void installQtTextsInPortuguese();

// Qt's file dialog writes a file's date in the system's locale, which is the C locale on a machine
// set up without one: "15 Dec 2026". This dialog writes it the Brazilian way, as the rest of it.
void showDatesInPortuguese(QFileDialog& dialog);
