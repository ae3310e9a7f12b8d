#pragma once

class QLabel;
class QString;
class QWidget;

// A label that shows its text as it is: what it shows may come from a file or from the supplier,
// and rich text would read markup in it.
QLabel* plainLabel(const QString& text, const char* objectName, QWidget* parent);
