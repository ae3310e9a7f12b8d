#include "Medium.h"

#include "CommandError.h"
#include "FileSystemCalls.h"
#include "NativePath.h"
#include "TextLines.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

constexpr qint64 kReadChunk = 64 * 1024;
// Most files of unknown size are empty ones (a regular file of size 0 may still be a /proc entry
// with content): the first buffer is small.
constexpr qint64 kFirstUnsizedRead = 512;

// The text names the limit: keep the two together.
CommandError fileTooLarge(const QString& name)
{
    return CommandError(QStringLiteral("O arquivo %1 é grande demais (mais de 256 MB) e não foi lido.").arg(name));
}
static_assert(Medium::ReadLimit == 256 * 1024 * 1024);

// Closes a descriptor that was only read from; nothing is lost when that close fails.
class ReadDescriptor
{
public:
    ReadDescriptor(FileSystemCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    ~ReadDescriptor() { m_calls.close(m_fd); }

private:
    FileSystemCalls& m_calls;
    int m_fd;
};

// One read() into `data`: what it gave, 0 at the end; an interrupted call is made again and a
// failure stops the command.
qint64 readSome(FileSystemCalls& calls, int fd, char* data, qint64 size)
{
    for (;;) {
        const ssize_t got = calls.read(fd, data, size_t(size));
        if (got >= 0)
            return got;
        if (errno != EINTR)
            throw IoError::fromErrno(errno);
    }
}

} // namespace

FileReplacer::FileReplacer(const QByteArray& nativePath, std::shared_ptr<FileSystemCalls> calls,
                           AtomicFileWriter::Sweep sweep)
    : m_calls(std::move(calls)), m_writer(nativePath, *m_calls, sweep)
{
}

FileReplacer::~FileReplacer() = default;

void FileReplacer::writeLine(const QString& line)
{
    m_writer.write(textLine(line));
}

void FileReplacer::writeBytes(const QByteArray& bytes)
{
    m_writer.write(bytes);
}

void FileReplacer::commit()
{
    m_writer.commit();
}

Medium::Medium(QString folder) : m_folder(std::move(folder))
{
    QString prefix = QDir(m_folder).path();
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    m_nativePrefix = nativePath(prefix);
}

QByteArray Medium::nativeFilePath(const QString& name) const
{
    // A bare name, the common case, needs no parsing; anything else is QDir's to join.
    if (name.isEmpty() || name.front() == QLatin1Char('/') || name.front() == QLatin1Char(':'))
        return nativePath(QDir(m_folder).filePath(name));
    // The names of the bid are ASCII: they are copied behind the prefix without a conversion.
    QByteArray path(m_nativePrefix.size() + name.size(), Qt::Uninitialized);
    std::memcpy(path.data(), m_nativePrefix.constData(), size_t(m_nativePrefix.size()));
    char* out = path.data() + m_nativePrefix.size();
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return m_nativePrefix + nativePath(name);
        *out++ = char(c.unicode());
    }
    return path;
}

void Medium::setFileSystemCalls(std::shared_ptr<FileSystemCalls> calls)
{
    m_calls = std::move(calls);
    m_temporariesSwept = false;
}

FileSystemCalls& Medium::calls() const
{
    return m_calls ? *m_calls : FileSystemCalls::system();
}

std::shared_ptr<FileSystemCalls> Medium::sharedCalls() const
{
    // The real calls live as long as the program: a share that owns nothing.
    return m_calls ? m_calls : std::shared_ptr<FileSystemCalls>(&FileSystemCalls::system(), [](FileSystemCalls*) {});
}

bool Medium::isRegularFile(const QByteArray& path) const
{
    struct stat info;
    return calls().stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString Medium::pathFor(const QString& name) const
{
    return fromNativePath(nativePathFor(name));
}

QByteArray Medium::nativePathFor(const QString& name) const
{
    bool regular = false;
    return nativePathFor(name, regular);
}

QByteArray Medium::nativePathFor(const QString& name, bool& regular) const
{
    const QByteArray exact = nativeFilePath(name);
    regular = true;
    if (isRegularFile(exact))
        return exact;
    // The file exists() found is the one used: a directory or a dangling link named like it hides
    // nothing. Without such a file, the entry that is there answers, so that reading it fails and
    // writing it is refused.
    struct stat info;
    QByteArray other = calls().lstat(exact.constData(), &info) == 0 ? exact : QByteArray();
    QByteArrayList names;
    if (calls().listFolder(nativePath(m_folder).constData(), names) == 0) {
        for (const QByteArray& entry : names) {
            if (fromNativePath(entry).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const QByteArray path = m_nativePrefix + entry;
            if (isRegularFile(path))
                return path;
            if (other.isEmpty())
                other = path;
        }
    }
    regular = false;
    return other.isEmpty() ? exact : other;
}

bool Medium::exists(const QString& name) const
{
    // Another entry in a different case may be the file even when a same-case directory exists;
    // a broken link is no file.
    bool regular = false;
    nativePathFor(name, regular);
    return regular;
}

int Medium::removeStaleTemporaries() const
{
    bool complete = false;
    const int removed = AtomicFileWriter::removeStaleTemporaries(nativePath(m_folder), calls(), 0, &complete);
    m_temporariesSwept = complete;
    return removed;
}

int Medium::openForReading(const QString& name, qint64& size) const
{
    bool regular = false;
    const QByteArray path = nativePathFor(name, regular);
    // Opening a directory as a file is refused by the platform as access denied.
    struct stat entry;
    if (!regular && calls().stat(path.constData(), &entry) == 0 && S_ISDIR(entry.st_mode))
        throw IoError(IoError::AccessDenied);
    // Without O_NONBLOCK a pipe named like one of our files would hold the program until some
    // other process opened it for writing.
    const int fd = calls().open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        throw IoError::fromErrno(errno);
#ifndef Q_OS_WIN
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
    // The size is known only for a regular file; a device, a pipe or a /proc entry is read until
    // it ends or passes the limit.
    struct stat info;
    size = calls().fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 ? qint64(info.st_size) : -1;
    return fd;
}

QByteArray Medium::readAtMost(const QString& name, qint64 limit, bool refuseLonger) const
{
    qint64 size = -1;
    const int fd = openForReading(name, size);
    const ReadDescriptor file(calls(), fd);
    return readOpened(fd, size, name, limit, refuseLonger);
}

QByteArray Medium::readOpened(int fd, qint64 size, const QString& name, qint64 limit, bool refuseLonger) const
{
    const bool sized = size > 0;
    if (sized && refuseLonger && size > limit)
        throw fileTooLarge(name);
    // One byte past the limit shows that there is more.
    const qint64 wanted = refuseLonger ? limit + 1 : limit;

    QByteArray bytes;
    qint64 total = 0;
    while (total < wanted) {
        if (bytes.size() == total) {
            // A regular file is read into one buffer of its size; the spare byte sees its end. One
            // of unknown size starts small: it is most often an empty file.
            const qint64 grow = sized && total == 0 ? size + 1
                                : total == 0        ? kFirstUnsizedRead
                                                    : qMax(total, kReadChunk);
            bytes.resize(qMin(wanted, total + grow));
        }
        const qint64 got = readSome(calls(), fd, bytes.data() + total, bytes.size() - total);
        if (got == 0)
            break;
        total += got;
    }
    if (refuseLonger && total > limit)
        throw fileTooLarge(name);
    bytes.truncate(total);
    return bytes;
}

void Medium::readPieces(const QString& name, qsizetype pieceSize, int passes, const PieceHandler& consume) const
{
    qint64 size = -1;
    const int fd = openForReading(name, size);
    const ReadDescriptor file(calls(), fd);
    if (size <= 0) {
        // A device or a pipe cannot be read again from its start: it is read once, whole, and
        // every pass goes over those bytes.
        const QByteArray bytes = readOpened(fd, size, name, ReadLimit, true);
        for (int pass = 0; pass < passes; ++pass) {
            for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
                consume(pass, QByteArrayView(bytes).sliced(at, qMin(pieceSize, bytes.size() - at)));
        }
        return;
    }
    if (size > ReadLimit)
        throw fileTooLarge(name);
    // No bigger than the file: a small file costs no piece-sized buffer.
    QByteArray buffer(qMax<qsizetype>(qMin<qint64>(pieceSize, size), 1), Qt::Uninitialized);
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0 && calls().lseek(fd, 0, SEEK_SET) != 0)
            throw IoError::fromErrno(errno);
        qint64 total = 0;
        for (;;) {
            const qint64 got = readSome(calls(), fd, buffer.data(), buffer.size());
            if (got == 0)
                break;
            total += got;
            if (total > ReadLimit)
                throw fileTooLarge(name);
            consume(pass, QByteArrayView(buffer.constData(), got));
        }
    }
}

QByteArray Medium::readAll(const QString& name) const
{
    return readAtMost(name, ReadLimit, true);
}

QStringList Medium::readLines(const QString& name) const
{
    return splitTextLines(readAll(name));
}

QStringList Medium::readListLines(const QString& name) const
{
    return splitListLines(readAll(name));
}

QString Medium::readFirstLine(const QString& name) const
{
    const QStringList lines = readLines(name);
    return lines.isEmpty() ? QString() : lines.first();
}

QByteArray Medium::readRecord(const QString& name, int size) const
{
    const QByteArray bytes = readAtMost(name, size, false);
    if (bytes.size() < size)
        throw IoError(IoError::ReadBeyondEnd);
    return bytes;
}

std::unique_ptr<FileReplacer> Medium::replace(const QString& name) const
{
    // Under the lock of the bid, a folder swept at the start gets no new temporaries from anybody.
    const auto sweep = m_temporariesSwept ? AtomicFileWriter::Sweep::None : AtomicFileWriter::Sweep::StaleTemporaries;
    return std::unique_ptr<FileReplacer>(new FileReplacer(nativePathFor(name), sharedCalls(), sweep));
}

void Medium::writeLines(const QString& name, const QStringList& lines) const
{
    auto file = replace(name);
    file->writeBytes(joinTextLines(lines));
    file->commit();
}

void Medium::writeRecord(const QString& name, const QByteArray& record) const
{
    auto file = replace(name);
    file->writeBytes(record);
    file->commit();
}

void Medium::remove(const QString& name) const
{
    if (calls().unlink(nativePathFor(name).constData()) != 0)
        throw IoError::fromErrno(errno);
}

void Medium::append(const QString& name, const QByteArray& bytes) const
{
    bool regular = false;
    const QByteArray path = nativePathFor(name, regular);
    const bool created = !regular;
    const int fd = calls().open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw IoError::fromErrno(errno == ELOOP ? EACCES : errno);
    const auto fail = [&](int error) {
        calls().close(fd);
        throw IoError::fromErrno(error);
    };
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = calls().write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            fail(errno);
        if (wrote == 0)
            fail(ENOSPC);
        done += wrote;
    }
    if (calls().fsync(fd) != 0)
        fail(errno);
    if (calls().close(fd) != 0)
        throw IoError::fromErrno(errno);
    // A journal just created is found after a power cut only once its folder entry is durable.
    if (created && calls().syncFolder(nativePath(m_folder).constData()) != 0 && errno != EINVAL)
        throw IoError::fromErrno(errno);
}

void Medium::rename(const QString& from, const QString& to) const
{
    const QByteArray target = nativePathFor(to);
    if (calls().rename(nativePathFor(from).constData(), target.constData()) != 0)
        throw IoError::fromErrno(errno);
    if (calls().syncFolder(nativePath(m_folder).constData()) != 0 && errno != EINVAL)
        throw IoError::fromErrno(errno);
}

Medium::Probe Medium::probeWritable(const QString& name) const
{
    // An old probe is taken away by its name, never opened: it may be a second name of a file
    // that is not ours (a hard link), which truncating would empty. A symbolic link in its place
    // is refused as the writers refuse one.
    const QByteArray old = nativePathFor(name);
    struct stat info;
    if (calls().lstat(old.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        throw IoError(IoError::AccessDenied);
    if (calls().unlink(old.constData()) != 0 && errno != ENOENT) {
        if (errno == EROFS)
            return Probe::WriteProtected;
        throw IoError::fromErrno(errno);
    }
    const QByteArray path = nativeFilePath(name);
    const int fd = calls().open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EROFS)
            return Probe::WriteProtected;
        throw IoError::fromErrno(errno);
    }
    calls().close(fd);
    calls().unlink(path.constData());
    return Probe::Writable;
}
