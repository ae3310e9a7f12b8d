#pragma once

#include "common/FileSystemCalls.h"

#include <QByteArray>
#include <QHash>

#include <cerrno>
#include <optional>
#include <cstring>
#include <fcntl.h>

// One folder of regular files held in memory, behind the same calls the file layer makes on a real
// medium: a fuzz input costs no system call, so a target runs as fast as its reader. Only what the
// file layer uses is there: whole paths inside the one folder, no links, no subfolders.
class MemoryFileSystem : public FileSystemCalls
{
public:
    explicit MemoryFileSystem(QByteArray folder) : m_folder(std::move(folder)) {}

    const QByteArray& folder() const { return m_folder; }
    void put(const QByteArray& name, const QByteArray& bytes) { m_files[name] = bytes; }
    void remove(const QByteArray& name) { m_files.remove(name); }
    QByteArray get(const QByteArray& name) const { return m_files.value(name); }

    int open(const char* path, int flags, mode_t) override
    {
        const std::optional<QByteArray> name = nameIn(path);
        if (!name)
            return fail(ENOENT);
        const bool exists = m_files.contains(*name);
        if (exists && (flags & O_CREAT) && (flags & O_EXCL))
            return fail(EEXIST);
        if (!exists && !(flags & O_CREAT))
            return fail(ENOENT);
        if (!exists || (flags & O_TRUNC))
            m_files[owned(*name)] = QByteArray();
        const int fd = m_nextFd++;
        m_open.insert(fd, Open{owned(*name), 0});
        return fd;
    }

    ssize_t read(int fd, void* buffer, size_t size) override
    {
        auto open = m_open.find(fd);
        if (open == m_open.end())
            return fail(EBADF);
        const QByteArray& bytes = m_files[open->name];
        const qint64 left = qMax<qint64>(0, bytes.size() - open->at);
        const qint64 count = qMin<qint64>(left, qint64(size));
        std::memcpy(buffer, bytes.constData() + open->at, size_t(count));
        open->at += count;
        return ssize_t(count);
    }

    ssize_t write(int fd, const void* buffer, size_t size) override
    {
        auto open = m_open.find(fd);
        if (open == m_open.end())
            return fail(EBADF);
        QByteArray& bytes = m_files[open->name];
        if (bytes.size() < open->at + qint64(size))
            bytes.resize(open->at + qint64(size));
        std::memcpy(bytes.data() + open->at, buffer, size);
        open->at += qint64(size);
        return ssize_t(size);
    }

    int fsync(int fd) override { return m_open.contains(fd) ? 0 : fail(EBADF); }
    int close(int fd) override { return m_open.remove(fd) ? 0 : fail(EBADF); }

    int rename(const char* from, const char* to) override
    {
        const std::optional<QByteArray> source = nameIn(from);
        const std::optional<QByteArray> target = nameIn(to);
        if (!source || !target || !m_files.contains(*source))
            return fail(ENOENT);
        const QByteArray bytes = m_files.take(*source);
        m_files[owned(*target)] = bytes;
        return 0;
    }

    int unlink(const char* path) override
    {
        const std::optional<QByteArray> name = nameIn(path);
        return name && m_files.remove(*name) ? 0 : fail(ENOENT);
    }

    int syncFolder(const char*) override { return 0; }
    int stat(const char* path, struct stat* info) override { return lstat(path, info); }

    int lstat(const char* path, struct stat* info) override
    {
        std::memset(info, 0, sizeof *info);
        if (QByteArray(path) == m_folder) {
            info->st_mode = S_IFDIR | 0755;
            return 0;
        }
        const std::optional<QByteArray> name = nameIn(path);
        if (!name || !m_files.contains(*name))
            return fail(ENOENT);
        info->st_mode = S_IFREG | 0644;
        info->st_size = off_t(m_files.value(*name).size());
        return 0;
    }

    int fstat(int fd, struct stat* info) override
    {
        auto open = m_open.find(fd);
        if (open == m_open.end())
            return fail(EBADF);
        std::memset(info, 0, sizeof *info);
        info->st_mode = S_IFREG | 0644;
        info->st_size = off_t(m_files.value(open->name).size());
        return 0;
    }

    off_t lseek(int fd, off_t offset, int whence) override
    {
        auto open = m_open.find(fd);
        if (open == m_open.end() || whence != SEEK_SET)
            return fail(EINVAL);
        open->at = offset;
        return offset;
    }

    int listFolder(const char* path, QByteArrayList& names) override
    {
        if (QByteArray(path) != m_folder)
            return fail(ENOENT);
        names = m_files.keys();
        return 0;
    }

    long long freeSpace(int) override { return -1; }

private:
    struct Open
    {
        QByteArray name;
        qint64 at;
    };

    static int fail(int error)
    {
        errno = error;
        return -1;
    }

    // The name of a path directly inside the folder, else nothing. It points into `path`: a lookup
    // costs no copy, and every call of the file layer makes one.
    std::optional<QByteArray> nameIn(const char* path) const
    {
        const size_t length = std::strlen(path);
        const size_t folder = size_t(m_folder.size());
        if (length <= folder + 1 || std::memcmp(path, m_folder.constData(), folder) != 0 || path[folder] != '/')
            return std::nullopt;
        const char* name = path + folder + 1;
        if (std::memchr(name, '/', length - folder - 1))
            return std::nullopt;
        return QByteArray::fromRawData(name, qsizetype(length - folder - 1));
    }

    // A name kept beyond the call must not point into the caller's path.
    static QByteArray owned(const QByteArray& name) { return QByteArray(name.constData(), name.size()); }

    QByteArray m_folder;
    // A handful of files: a list searched in order costs less than a hash under the sanitizers.
    class Files
    {
    public:
        bool contains(const QByteArray& name) const { return find(name) >= 0; }
        QByteArray value(const QByteArray& name) const
        {
            const qsizetype at = find(name);
            return at < 0 ? QByteArray() : m_items.at(at).second;
        }
        QByteArray& operator[](const QByteArray& name)
        {
            qsizetype at = find(name);
            if (at < 0) {
                m_items.append({owned(name), QByteArray()});
                at = m_items.size() - 1;
            }
            return m_items[at].second;
        }
        bool remove(const QByteArray& name)
        {
            const qsizetype at = find(name);
            if (at < 0)
                return false;
            m_items.removeAt(at);
            return true;
        }
        QByteArray take(const QByteArray& name)
        {
            const QByteArray bytes = value(name);
            remove(name);
            return bytes;
        }
        QByteArrayList keys() const
        {
            QByteArrayList names;
            names.reserve(m_items.size());
            for (const auto& item : m_items)
                names.append(item.first);
            return names;
        }

    private:
        qsizetype find(const QByteArray& name) const
        {
            for (qsizetype at = 0; at < m_items.size(); ++at) {
                if (m_items.at(at).first == name)
                    return at;
            }
            return -1;
        }
        QList<std::pair<QByteArray, QByteArray>> m_items;
    };

    Files m_files;
    QHash<int, Open> m_open;
    // Far above any descriptor the process can hold: a call the file layer makes on the real
    // system (fcntl, fchmod) with one of these fails instead of touching another file.
    int m_nextFd = 1 << 24;
};
