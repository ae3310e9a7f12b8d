#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// The window's menu shortcuts win over an edit's own use of the same keys (Qt gives Ctrl+A to the
// edit to select all; here it must show the help). A disabled item's keys go to the edit as usual.
class ShortcutPriority : public QObject
{
    Q_OBJECT

public:
    ShortcutPriority(QList<QAction*> actions, QObject* parent);

    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QAction>> m_actions;
};
