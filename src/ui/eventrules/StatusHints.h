#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The hint rule of the original platform, which Qt's status tips do not follow: while a menu item
// is highlighted its hint; otherwise the hint of the control under the pointer, or of the nearest
// parent that has one (the window's own hint last); nothing when the pointer is outside the
// window. Hints are kept in the widgets' status tips; Qt's own status-tip and tooltip events are
// swallowed, so no pop-up tooltip ever shows.
class StatusHints : public QObject
{
    Q_OBJECT

public:
    explicit StatusHints(QWidget* window);

    void watch(QWidget* widget);
    void watchMenuBar(QMenuBar* menuBar);
    void watchMenu(QMenu* menu);

    // A hint set while the pointer rests on the control shows at once.
    void setHint(QWidget* widget, const QString& hint);

    QString currentHint() const { return m_current; }

signals:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void menuClosed();
    // Whether the menu is in use (open, or an item of the menu bar highlighted), and which item is
    // highlighted. Qt tells when an item gets highlighted but not when the highlight ends (a
    // keyboard menu left with Esc, an item started by its access key), so this is asked each time.
    bool inMenu() const;
    const QAction* highlightedItem() const;
    QString computeHint() const;
    void refresh();
    // After the event being filtered has changed the menu bar's state.
    void refreshLater();

    QWidget* m_window;
    QPointer<QWidget> m_hovered;
    QPointer<QMenuBar> m_menuBar;
    QList<QPointer<QMenu>> m_menus;
    QString m_current;
};
