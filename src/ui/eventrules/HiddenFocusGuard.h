#pragma once

#include <QObject>

class QWidget;

// Qt leaves the focus on a control that is hidden when no other control of the window can take it,
// and keys still reach it there: Enter would click a hidden "Voltar" once more, with the tables
// already freed. The original window took the focus back itself; here the area the controls lie
// on takes it.
class HiddenFocusGuard : public QObject
{
    Q_OBJECT

public:
    // Watches the area's controls as they are now; controls added later are given to watch().
    static HiddenFocusGuard* install(QWidget* area);
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HiddenFocusGuard(QWidget* area);

    QWidget* m_area;
};
