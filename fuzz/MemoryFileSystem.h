#pragma once

#include "common/FileSystemCalls.h"

#include <QByteArray>
#include <QHash>

#include <cerrno>
#include <optional>
#include <cstring>
#include <fcntl.h>

// Code of the harness, not of the program: no coverage for the fuzzer to chase, and no tracing of
// its comparisons, which would cost more than the reader it serves.
#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))

// One folder of regular files held in memory, behind the same calls the file layer makes on a real
// medium: a fuzz input costs no system call, so a target runs as fast as its reader. Only what the
// file layer uses is there: whole paths inside the one folder, no links, no subfolders.
class MemoryFileSystem : public FileSystemCalls
{
public:
    explicit MemoryFileSystem(QByteArray folder) : m_folder(std::move(folder)) {}

    const QByteArray& folder() const { return m_folder; }
    FUZZ_UNTRACED void put(const QByteArray& name, const QByteArray& bytes) { m_files[name] = bytes; }
    FUZZ_UNTRACED void remove(const QByteArray& name) { m_files.remove(name); }
    FUZZ_UNTRACED QByteArray get(const QByteArray& name) const { return m_files.value(name); }

    FUZZ_UNTRACED int open(const char* path, int flags, mode_t) override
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

    FUZZ_UNTRACED ssize_t read(int fd, void* buffer, size_t size) override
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

    FUZZ_UNTRACED ssize_t write(int fd, const void* buffer, size_t size) override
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

    FUZZ_UNTRACED int fsync(int fd) override { return m_open.contains(fd) ? 0 : fail(EBADF); }
    FUZZ_UNTRACED int close(int fd) override { return m_open.remove(fd) ? 0 : fail(EBADF); }

    FUZZ_UNTRACED int rename(const char* from, const char* to) override
    {
        const std::optional<QByteArray> source = nameIn(from);
        const std::optional<QByteArray> target = nameIn(to);
        if (!source || !target || !m_files.contains(*source))
            return fail(ENOENT);
        const QByteArray bytes = m_files.take(*source);
        m_files[owned(*target)] = bytes;
        return 0;
    }

    FUZZ_UNTRACED int unlink(const char* path) override
    {
        const std::optional<QByteArray> name = nameIn(path);
        return name && m_files.remove(*name) ? 0 : fail(ENOENT);
    }

    FUZZ_UNTRACED int syncFolder(const char*) override { return 0; }
    FUZZ_UNTRACED int stat(const char* path, struct stat* info) override { return lstat(path, info); }

    FUZZ_UNTRACED int lstat(const char* path, struct stat* info) override
    {
        std::memset(info, 0, sizeof *info);
        if (m_folder == path) {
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

    FUZZ_UNTRACED int fstat(int fd, struct stat* info) override
    {
        auto open = m_open.find(fd);
        if (open == m_open.end())
            return fail(EBADF);
        std::memset(info, 0, sizeof *info);
        info->st_mode = S_IFREG | 0644;
        info->st_size = off_t(m_files.value(open->name).size());
        return 0;
    }

    FUZZ_UNTRACED off_t lseek(int fd, off_t offset, int whence) override
    {
        auto open = m_open.find(fd);
        if (open == m_open.end() || whence != SEEK_SET)
            return fail(EINVAL);
        open->at = offset;
        return offset;
    }

    FUZZ_UNTRACED int listFolder(const char* path, QByteArrayList& names) override
    {
        if (m_folder != path)
            return fail(ENOENT);
        names = m_files.keys();
        return 0;
    }

    FUZZ_UNTRACED long long freeSpace(int) override { return -1; }

private:
    struct Open
    {
        QByteArray name;
        qint64 at;
    };

    FUZZ_UNTRACED static int fail(int error)
    {
        errno = error;
        return -1;
    }

    // The name of a path directly inside the folder, else nothing. It points into `path`: a lookup
    // costs no copy, and every call of the file layer makes one.
    FUZZ_UNTRACED std::optional<QByteArray> nameIn(const char* path) const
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
    FUZZ_UNTRACED static QByteArray owned(const QByteArray& name) { return QByteArray(name.constData(), name.size()); }

    QByteArray m_folder;
    // A handful of files: a list searched in order costs less than a hash under the sanitizers.
    class Files
    {
    public:
        FUZZ_UNTRACED bool contains(const QByteArray& name) const { return find(name) >= 0; }
        FUZZ_UNTRACED QByteArray value(const QByteArray& name) const
        {
            const qsizetype at = find(name);
            return at < 0 ? QByteArray() : m_items.at(at).second;
        }
        FUZZ_UNTRACED QByteArray& operator[](const QByteArray& name)
        {
            qsizetype at = find(name);
            if (at < 0) {
                m_items.append({owned(name), QByteArray()});
                at = m_items.size() - 1;
            }
            return m_items[at].second;
        }
        FUZZ_UNTRACED bool remove(const QByteArray& name)
        {
            const qsizetype at = find(name);
            if (at < 0)
                return false;
            m_items.removeAt(at);
            return true;
        }
        FUZZ_UNTRACED QByteArray take(const QByteArray& name)
        {
            const QByteArray bytes = value(name);
            remove(name);
            return bytes;
        }
        FUZZ_UNTRACED QByteArrayList keys() const
        {
            QByteArrayList names;
            names.reserve(m_items.size());
            for (const auto& item : m_items)
                names.append(item.first);
            return names;
        }

    private:
        FUZZ_UNTRACED qsizetype find(const QByteArray& name) const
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
