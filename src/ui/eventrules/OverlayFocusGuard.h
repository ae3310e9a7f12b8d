#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A text box laid over the whole client area hides the controls beneath it, but Qt still lets Tab
// and the focus chain reach them: a digit typed there would change a price nobody can see. While
// the overlay is shown Tab stays in it, and the focus that lands on a control of the area beneath
// it comes back to the overlay, so every key (Esc above all) reaches the overlay.
class OverlayFocusGuard : public QObject
{
    Q_OBJECT

public:
    // `overlay` lies over its parent widget, the area whose controls it covers.
    static void install(QWidget* overlay);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayFocusGuard(QWidget* overlay);
    void focusChanged(QWidget* old, QWidget* now);
    bool overlayShown() const;

    QPointer<QWidget> m_overlay;
};
