#include "BidLock.h"

#include <QDir>

const QString BidLock::FileName = QStringLiteral(".cotacao.lock");

BidLock::BidLock(const QString& folder) : m_lock(QDir(folder).filePath(FileName))
{
    // A lock is taken over only when its holder is known to be gone: a process of this computer
    // that no longer runs. Qt's default would also take over any lock older than 30 seconds, and a
    // copy that has been open for an hour is still very much alive; a copy that died on another
    // computer leaves a lock that names that computer, for the user to deal with.
    m_lock.setStaleLockTime(0);
    if (m_lock.tryLock(0)) {
        m_state = State::Held;
        return;
    }
    m_state = m_lock.error() == QLockFile::LockFailedError ? State::HeldElsewhere : State::Unavailable;
}

QString BidLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("computador e processo desconhecidos");
    if (host.isEmpty())
        return QStringLiteral("processo %1").arg(pid);
    return QStringLiteral("computador %1, processo %2").arg(host).arg(pid);
}
