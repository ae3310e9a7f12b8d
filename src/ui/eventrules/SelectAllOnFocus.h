#pragma once

#include <QObject>

class QLineEdit;

// A single-line edit that receives the focus other than by a mouse click selects its whole text,
// so a typed character replaces it. Qt does this only for Tab, Backtab and shortcut focus.
class SelectAllOnFocus : public QObject
{
    Q_OBJECT

public:
    static void install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SelectAllOnFocus(QLineEdit* edit);
};
