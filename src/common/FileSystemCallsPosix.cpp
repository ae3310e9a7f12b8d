/*
 * Carries out the file layer's calls on POSIX systems, mostly passing them straight through with
 * errno untouched. A read or write may come back short or interrupted and is left for the caller
 * to continue, while open repeats itself after a signal. syncFolder and listFolder release what
 * they opened, then put the earlier error back in errno.
 */
#include "FileSystemCalls.h"

#ifndef Q_OS_WIN

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

int FileSystemCalls::open(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t FileSystemCalls::read(int fd, void* buffer, size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t FileSystemCalls::write(int fd, const void* buffer, size_t size)
{
    return ::write(fd, buffer, size);
}

int FileSystemCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileSystemCalls::close(int fd)
{
    return ::close(fd);
}

int FileSystemCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int FileSystemCalls::unlink(const char* path)
{
    return ::unlink(path);
}

int FileSystemCalls::syncFolder(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

int FileSystemCalls::stat(const char* path, struct stat* info)
{
    return ::stat(path, info);
}

int FileSystemCalls::lstat(const char* path, struct stat* info)
{
    return ::lstat(path, info);
}

int FileSystemCalls::fstat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

off_t FileSystemCalls::lseek(int fd, off_t offset, int whence)
{
    return ::lseek(fd, offset, whence);
}

int FileSystemCalls::listFolder(const char* path, QByteArrayList& names)
{
    DIR* folder = ::opendir(path);
    if (!folder)
        return -1;
    // Cleared only once the folder is open, so a failed opendir leaves the caller's list as it
    // was.
    names.clear();
    // readdir returns null both at the end and on failure; errno, zeroed beforehand, tells them
    // apart.
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const int error = errno;
    ::closedir(folder);
    errno = error;
    return error == 0 ? 0 : -1;
}

long long FileSystemCalls::freeSpace(int fd)
{
    struct statvfs info;
    if (::fstatvfs(fd, &info) != 0)
        return -1;
    // f_bavail leaves out blocks reserved for root and counts in f_frsize units: 1000 blocks of
    // 4096 bytes give 4,096,000.
    return (long long)info.f_bavail * (long long)info.f_frsize;
}

FileSystemCalls& FileSystemCalls::system()
{
    static FileSystemCalls calls;
    return calls;
}

#endif // Q_OS_WIN
