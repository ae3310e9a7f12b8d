#include "AtomicFileWriter.h"

#include "CommandError.h"
#include "FileSystemCalls.h"
#include "NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;
constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0644;

// Short and plain ASCII, so that the name is valid on a FAT stick and in 8.3 form.
QByteArray temporaryName(const QByteArray& folder)
{
    const quint32 number = QRandomGenerator::global()->bounded(10000u);
    return folder + "/~cot" + QByteArray::number(number).rightJustified(4, '0') + ".tmp";
}

} // namespace

bool AtomicFileWriter::isTemporaryName(const QByteArray& name)
{
    if (name.size() != 12 || !name.startsWith("~cot") || !name.endsWith(".tmp"))
        return false;
    for (qsizetype at = 4; at < 8; ++at) {
        if (name.at(at) < '0' || name.at(at) > '9')
            return false;
    }
    return true;
}

int AtomicFileWriter::removeStaleTemporaries(const QByteArray& folder, FileSystemCalls& calls, qint64 minimumAge,
                                             bool* complete)
{
    const int error = errno;
    QByteArrayList names;
    int removed = 0;
    bool allGone = false;
    if (calls.listFolder(folder.constData(), names) == 0) {
        allGone = true;
        const qint64 now = qint64(std::time(nullptr));
        for (const QByteArray& name : names) {
            if (!isTemporaryName(name))
                continue;
            const QByteArray path = folder + '/' + name;
            struct stat info;
            if (calls.lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            // A time in the future (another machine's clock on a shared folder) is no age at all.
            const qint64 age = now - qint64(info.st_mtime);
            if (age < minimumAge)
                continue;
            if (calls.unlink(path.constData()) == 0)
                ++removed;
            else
                allGone = false;
        }
    }
    if (complete)
        *complete = allGone;
    errno = error;
    return removed;
}

AtomicFileWriter::AtomicFileWriter(const QString& targetPath, FileSystemCalls& calls) : m_calls(calls)
{
    const QFileInfo info(targetPath);
    m_target = nativePath(info.absoluteFilePath());
    m_folder = nativePath(info.absolutePath());
    start(Sweep::StaleTemporaries);
}

AtomicFileWriter::AtomicFileWriter(const QByteArray& nativeTarget, FileSystemCalls& calls, Sweep sweep) : m_calls(calls)
{
    // An absolute path is used as it stands: the system resolves it as it would the same path
    // made absolute by Qt, and no QFileInfo is built for every save.
    const qsizetype slash = nativeTarget.lastIndexOf('/');
    if (slash >= 0 && nativeTarget.startsWith('/') && slash + 1 < nativeTarget.size()) {
        m_target = nativeTarget;
        m_folder = slash == 0 ? QByteArrayLiteral("/") : nativeTarget.left(slash);
    } else {
        const QFileInfo info(fromNativePath(nativeTarget));
        m_target = nativePath(info.absoluteFilePath());
        m_folder = nativePath(info.absolutePath());
    }
    start(sweep);
}

void AtomicFileWriter::start(Sweep sweep)
{
    mode_t mode = kNewFileMode;
    bool keepMode = false;
    struct stat old;
    if (m_calls.lstat(m_target.constData(), &old) == 0) {
        if (S_ISLNK(old.st_mode) || S_ISDIR(old.st_mode))
            throw IoError(IoError::AccessDenied);
        mode = old.st_mode & 07777;
        keepMode = true;
    } else if (errno != ENOENT) {
        throw IoError::fromErrno(errno);
    }

    if (sweep == Sweep::StaleTemporaries)
        removeStaleTemporaries(m_folder, m_calls, StaleAge);
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        m_temporary = temporaryName(m_folder);
        m_fd = m_calls.open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST)
            throw IoError::fromErrno(errno);
    }
    if (m_fd < 0)
        throw IoError::fromErrno(EEXIST);
        // The creation mode went through the umask; the old file's own mode is what the user chose.
        // A FAT medium keeps no modes and refuses this, which changes nothing; so does Windows, where
        // the new file takes its folder's permissions.
#ifndef Q_OS_WIN
    if (keepMode)
        (void)::fchmod(m_fd, mode);
#else
    Q_UNUSED(keepMode);
#endif
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_done)
        discard();
}

void AtomicFileWriter::discard()
{
    m_done = true;
    const int error = errno;
    if (m_fd >= 0)
        m_calls.close(m_fd);
    m_fd = -1;
    m_calls.unlink(m_temporary.constData());
    errno = error;
}

int AtomicFileWriter::writeError(int error, qint64 left)
{
    // A FAT stick through FUSE refuses a write to a full medium with EPERM, on a file that it
    // would otherwise write: the user must hear that the disk is full, not that access is denied.
    if (error == EPERM) {
        const long long free = m_calls.freeSpace(m_fd);
        if (free >= 0 && free < left)
            return ENOSPC;
    }
    return error;
}

void AtomicFileWriter::fail(int error)
{
    discard();
    throw IoError::fromErrno(error);
}

void AtomicFileWriter::write(const QByteArray& bytes)
{
    if (m_done)
        throw IoError(IoError::AccessDenied);
    // A piece the size of the buffer or more goes out as it is: copying a whole file into the
    // buffer first would cost a second file's worth of fresh memory.
    if (bytes.size() >= kBufferSize) {
        flushBuffer();
        writeOut(bytes.constData(), bytes.size());
        return;
    }
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBufferSize)
        flushBuffer();
}

void AtomicFileWriter::flushBuffer()
{
    writeOut(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
}

void AtomicFileWriter::writeOut(const char* data, qsizetype left)
{
    // A full medium takes part of a write and fails only the next one: write until all is taken.
    while (left > 0) {
        const ssize_t written = m_calls.write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail(writeError(errno, left));
        if (written == 0)
            fail(ENOSPC);
        data += written;
        left -= written;
    }
}

void AtomicFileWriter::commit()
{
    if (m_done)
        throw IoError(IoError::AccessDenied);
    flushBuffer();
    if (m_calls.fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (m_calls.close(fd) != 0)
        fail(errno);
    if (m_calls.rename(m_temporary.constData(), m_target.constData()) != 0)
        fail(errno);
    m_done = true;
    // The new file is in place and complete; only the durability of its name is left. A file
    // system that cannot sync a folder answers EINVAL, which is no failure.
    if (m_calls.syncFolder(m_folder.constData()) != 0 && errno != EINVAL)
        throw IoError::fromErrno(errno);
}
