#pragma once

#include <QObject>

#ifndef Q_OS_WIN
#include <csignal>
#endif

class QSocketNotifier;

// SIGTERM and SIGHUP (shutdown, a closed terminal, a plain kill) as a queued Qt signal. The handler
// only writes one byte into a pipe, which is async-signal-safe; the event loop reads it and emits
// terminationRequested, so the program ends as it would from the menu, with its entries saved.
// One instance at a time; the handlers it replaced come back when it is destroyed.
// Windows has no such signals: it ends a session with WM_QUERYENDSESSION, which Qt hands to the
// session manager's commitDataRequest, handled by the main window as a Linux desktop's log-out is.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    QSocketNotifier* m_notifier = nullptr;
#ifndef Q_OS_WIN
    void readPending();

    int m_fds[2] = {-1, -1};
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldHup = {};
#endif
};
