#include "Medium.h"

#include "CommandError.h"
#include "TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

IoError lastOsError(int fallback)
{
    const int error = errno;
    return error != 0 ? IoError::fromErrno(error) : IoError(fallback);
}

} // namespace

FileReplacer::FileReplacer(const Medium& medium, QString name, const QString& path)
    : m_medium(medium), m_name(std::move(name)), m_file(path)
{
    m_medium.fault(FileOp::OpenWrite, m_name);
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly))
        throw lastOsError(IoError::AccessDenied);
}

FileReplacer::~FileReplacer() = default;

void FileReplacer::writeLine(const QString& line)
{
    writeBytes(textLine(line));
}

void FileReplacer::writeBytes(const QByteArray& bytes)
{
    m_medium.fault(FileOp::Write, m_name);
    errno = 0;
    // A full disk can accept part of a write and still report no error: compare the count.
    if (m_file.write(bytes) != bytes.size())
        throw lastOsError(IoError::DiskFull);
}

void FileReplacer::commit()
{
    m_medium.fault(FileOp::Commit, m_name);
    errno = 0;
    if (!m_file.commit())
        throw lastOsError(IoError::DiskFull);
}

Medium::Medium(QString folder) : m_folder(std::move(folder)) {}

void Medium::fault(FileOp op, const QString& name) const
{
    if (m_hook)
        m_hook(op, name);
}

QString Medium::pathFor(const QString& name) const
{
    const QDir dir(m_folder);
    const QString exact = dir.filePath(name);
    const QFileInfo exactInfo(exact);
    if (exactInfo.isFile())
        return exact;
    // The file exists() found is the one used: a directory or a dangling link named like it hides
    // nothing. Without such a file, the entry that is there answers, so that reading it fails and
    // writing it is refused.
    QString other = exactInfo.exists() || exactInfo.isSymLink() ? exact : QString();
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = dir.filePath(entry);
        if (QFileInfo(path).isFile())
            return path;
        if (other.isEmpty())
            other = path;
    }
    return other.isEmpty() ? exact : other;
}

bool Medium::exists(const QString& name) const
{
    const QDir dir(m_folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return true;
    // Another entry in a different case may be the file even when a same-case directory exists.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : files) {
        // The listing holds broken links too; they are no file.
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo(dir.filePath(entry)).isFile())
            return true;
    }
    return false;
}

QByteArray Medium::readAll(const QString& name) const
{
    fault(FileOp::OpenRead, name);
    const QString path = pathFor(name);
    // Opening a directory as a file is refused by the platform as access denied.
    if (QFileInfo(path).isDir())
        throw IoError(IoError::AccessDenied);
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw lastOsError(IoError::FileNotFound);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw lastOsError(IoError::ReadBeyondEnd);
    return bytes;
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
    QByteArray bytes = readAll(name);
    if (bytes.size() < size)
        throw IoError(IoError::ReadBeyondEnd);
    bytes.truncate(size);
    return bytes;
}

QString Medium::writablePath(const QString& name) const
{
    const QString path = pathFor(name);
    // The medium is outside input: a link named like one of our files must not make us replace
    // a file elsewhere.
    if (QFileInfo(path).isSymLink())
        throw IoError(IoError::AccessDenied);
    if (QFileInfo(path).isDir())
        throw IoError(IoError::AccessDenied);
    return path;
}

std::unique_ptr<FileReplacer> Medium::replace(const QString& name) const
{
    return std::unique_ptr<FileReplacer>(new FileReplacer(*this, name, writablePath(name)));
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
    fault(FileOp::Remove, name);
    const QString path = pathFor(name);
    errno = 0;
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        throw lastOsError(IoError::FileNotFound);
}

Medium::Probe Medium::probeWritable(const QString& name) const
{
    fault(FileOp::OpenWrite, name);
    const QString path = pathFor(name);
    errno = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EROFS)
            return Probe::WriteProtected;
        throw IoError::fromErrno(error);
    }
    ::close(fd);
    ::unlink(QFile::encodeName(path).constData());
    return Probe::Writable;
}
