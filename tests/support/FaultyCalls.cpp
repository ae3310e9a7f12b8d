/*
 * Passes file-system calls on to the real ones, noting each in a list and making a planned one
 * fail. Every override first asks fails(), which records the call and decides; on true it returns
 * -1 with errno set. Calls on a descriptor carry only a number, so open() keeps the file name for
 * them until close().
 */
#include "FaultyCalls.h"

#include "common/NativePath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

namespace {

QString baseName(const char* path)
{
    return QFileInfo(fromNativePath(path)).fileName();
}

} // namespace

void FaultyCalls::failNth(Call call, int nth, int error, const QString& name)
{
    m_kind = call;
    m_name = name;
    m_nth = nth;
    m_error = error;
    m_seen = 0;
    m_sticky = false;
    m_failedAt.reset();
}

void FaultyCalls::failFromNth(Call call, int nth, int error)
{
    // failNth() resets the whole plan, the sticky flag included, so the flag has to be set
    // afterwards.
    failNth(call, nth, error);
    m_sticky = true;
}

void FaultyCalls::failNthOfAny(int nth, int error)
{
    // The kind passed here does not matter: it is cleared on the next line, and fails() then
    // counts calls of every kind.
    failNth(Call::OpenRead, nth, error);
    m_kind.reset();
}

QStringList FaultyCalls::names(Call call) const
{
    QStringList result;
    for (const Record& record : m_calls) {
        if (record.call == call)
            result << record.name;
    }
    return result;
}

int FaultyCalls::count(Call call, const QString& name) const
{
    int result = 0;
    for (const Record& record : m_calls) {
        if (record.call == call && (name.isEmpty() || record.name.compare(name, Qt::CaseInsensitive) == 0))
            ++result;
    }
    return result;
}

bool FaultyCalls::fails(Call call, const QString& name)
{
    m_calls.append({call, name});
    // After a single planned failure the later calls go through, though they are still recorded
    // above. With nth at 0, nothing fails.
    if (m_nth <= 0 || (m_failedAt && !m_sticky))
        return false;
    if (m_kind && (*m_kind != call || (!m_name.isEmpty() && name.compare(m_name, Qt::CaseInsensitive) != 0)))
        return false;
    // With nth = 2, the first matching call passes and the second fails; a sticky plan goes on
    // counting, so the third fails too.
    if (++m_seen < m_nth)
        return false;
    m_failedAt = call;
    errno = m_error;
    return true;
}

int FaultyCalls::open(const char* path, int flags, mode_t mode)
{
    const QString name = baseName(path);
    if (fails((flags & O_CREAT) ? Call::Create : Call::OpenRead, name))
        return -1;
    const int fd = FileSystemCalls::open(path, flags, mode);
    if (fd >= 0)
        m_names.insert(fd, name);
    return fd;
}

ssize_t FaultyCalls::read(int fd, void* buffer, size_t size)
{
    return fails(Call::Read, nameOf(fd)) ? -1 : FileSystemCalls::read(fd, buffer, size);
}

ssize_t FaultyCalls::write(int fd, const void* buffer, size_t size)
{
    if (fails(Call::Write, nameOf(fd)))
        return -1;
    // With a limit of 10, a write of 25 bytes hands over 10, and the caller has to send the rest
    // itself.
    return FileSystemCalls::write(fd, buffer, m_writeLimit > 0 ? qMin(size, m_writeLimit) : size);
}

int FaultyCalls::fsync(int fd)
{
    return fails(Call::Fsync, nameOf(fd)) ? -1 : FileSystemCalls::fsync(fd);
}

int FaultyCalls::close(int fd)
{
    // The name is taken out even if the close is to fail, since the system may give the same
    // number to the next file.
    const QString name = m_names.take(fd);
    if (fails(Call::Close, name)) {
        // As on Linux, the descriptor is gone even when close reports an error.
        FileSystemCalls::close(fd);
        return -1;
    }
    return FileSystemCalls::close(fd);
}

int FaultyCalls::rename(const char* from, const char* to)
{
    return fails(Call::Rename, baseName(to)) ? -1 : FileSystemCalls::rename(from, to);
}

int FaultyCalls::unlink(const char* path)
{
    return fails(Call::Unlink, baseName(path)) ? -1 : FileSystemCalls::unlink(path);
}

int FaultyCalls::syncFolder(const char* path)
{
    return fails(Call::SyncFolder, baseName(path)) ? -1 : FileSystemCalls::syncFolder(path);
}

QString describe(FaultyCalls::Call call)
{
    switch (call) {
    case FaultyCalls::Call::OpenRead:
        return QStringLiteral("open");
    case FaultyCalls::Call::Create:
        return QStringLiteral("create");
    case FaultyCalls::Call::Read:
        return QStringLiteral("read");
    case FaultyCalls::Call::Write:
        return QStringLiteral("write");
    case FaultyCalls::Call::Fsync:
        return QStringLiteral("fsync");
    case FaultyCalls::Call::Close:
        return QStringLiteral("close");
    case FaultyCalls::Call::Rename:
        return QStringLiteral("rename");
    case FaultyCalls::Call::Unlink:
        return QStringLiteral("unlink");
    case FaultyCalls::Call::SyncFolder:
        return QStringLiteral("folder fsync");
    }
    return QString();
}
