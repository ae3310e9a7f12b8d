#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM and SIGHUP (shutdown, a closed terminal, a plain kill) as a queued Qt signal. The handler
// only writes one byte into a pipe, which is async-signal-safe; the event loop reads it and emits
// terminationRequested, so the program ends as it would from the menu, with its entries saved.
// One instance at a time; the handlers it replaced come back when it is destroyed.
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
    void readPending();

    int m_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldHup = {};
};
