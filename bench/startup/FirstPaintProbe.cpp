// Linked into the start-up bench's child programs only: once the first ordinary window has been
// painted, prints the monotonic clock and the window's object name, then ends the process at once.
// The bench subtracts the moment it started the process, so the figure runs from process start
// (loading of the program and its libraries included) to the first painted window.
// On Windows (under Wine) the bench cannot share a clock with the child, so the child prints the
// time since its own process was created instead: "first-paint-since-start NS NAME".

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
qint64 ticksOf(const FILETIME& time)
{
    return (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Nanoseconds since this process was created, both moments on the system's clock.
qint64 sinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    return (ticksOf(now) - ticksOf(created)) * 100;
}
#endif

class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Paint || !target->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(target)->window();
        // Dialogs (the supplier's, a message box) do not count: the bench waits for a main window.
        if (window->windowType() != Qt::Window)
            return false;
        m_seen = true;
        const QString name = window->objectName();
        // The window and its children are painted and flushed in one pass; the zero timer fires once
        // that pass is over.
        QTimer::singleShot(0, [name] {
            const QString shownName = name.isEmpty() ? QStringLiteral("-") : name;
#ifdef Q_OS_WIN
            std::printf("first-paint-since-start %lld %s\n", static_cast<long long>(sinceProcessStart()),
                        qPrintable(shownName));
#else
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint %lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                        qPrintable(shownName));
#endif
            std::fflush(stdout);
            // Nothing after the first paint is measured; tearing the program down would only add noise.
            _exit(0);
        });
        return false;
    }

private:
    bool m_seen = false;
};

void installFirstPaintProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintProbe)
