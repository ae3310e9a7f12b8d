#include "WindowExposure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow* window, QEventLoop* loop) : m_window(window), m_loop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt marks the window exposed before it delivers the event, and paints it while delivering.
        if (event->type() == QEvent::Expose && m_window->isExposed())
            m_loop->quit();
        return false;
    }

private:
    QWindow* m_window;
    QEventLoop* m_loop;
};

} // namespace

bool waitUntilExposed(QWidget* window, int msec)
{
    QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return false;
    // A window hidden and shown again without a return to the event loop (one file phase after
    // another) still counts as exposed until the display's news of the hiding is handled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (handle->isExposed())
        return true;
    QEventLoop loop;
    ExposeWatch watch(handle, &loop);
    QTimer::singleShot(msec, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return handle->isExposed();
}
