#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// When a modal window closes, the keyboard goes to the modal window still open beneath it, or else
// to `window`. Without a window manager nobody else does it, and until then the menu's shortcuts
// and access keys do nothing; a window that is not visible is left alone. `closing` is the modal
// window going away, if Qt still counts it as open.
void returnActivation(QWidget* window, QWidget* closing = nullptr);

// Applies that rule to every modal window of the program as it closes: message boxes, the supplier
// dialog and the report windows alike.
class ModalActivation : public QObject
{
    Q_OBJECT

public:
    // Watches the whole application on behalf of `window`, for as long as the window lives.
    static void install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ModalActivation(QWidget* window);

    QPointer<QWidget> m_window;
};
