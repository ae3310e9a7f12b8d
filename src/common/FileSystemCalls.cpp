/*
 * Passes the file layer's calls on to POSIX, so results and errno reach the caller as the system
 * left them; open and syncFolder add steps of their own.
 */
#include "FileSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int FileSystemCalls::open(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        // A signal can interrupt a slow open before it yields a descriptor, so the call is
        // repeated until it succeeds or fails otherwise.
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
    // close may overwrite errno, so the fsync error is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

FileSystemCalls& FileSystemCalls::system()
{
    static FileSystemCalls calls;
    return calls;
}
