#pragma once

#include <QObject>

class QPushButton;

// A focused push button is clicked by Enter as well as by the space bar, also outside a dialog.
class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    static void install(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ButtonKeys(QPushButton* button);
};
