#pragma once

#include <QPlainTextEdit>

// An editable text box that survives a paste of nothing. Qt 6.4's QPlainTextEdit dereferences a
// null pointer when Ctrl+V, Shift+Insert or the middle button pastes from an X11 clipboard that
// holds no data (empty since start-up, or cleared): the program ended and took every typed price
// with it. Data without text has nothing a plain-text box can take, so it is passed over.
class PastableTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
