#pragma once

#include <QByteArrayList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef Q_OS_WIN
// What the POSIX calls take that Windows' C library lacks. O_NOFOLLOW is honoured by the Windows
// calls (a link or a junction is refused, as a symbolic link is on Linux); Windows' handles are not
// inherited and it has no named pipes among files, so O_CLOEXEC and O_NONBLOCK ask for nothing.
#define O_NOFOLLOW 0x01000000
#define O_CLOEXEC 0
#define O_NONBLOCK 0
#define S_IFLNK 0120000
#define S_ISLNK(mode) (((mode)&S_IFMT) == S_IFLNK)
#endif

// The operating-system calls the file layer makes, one virtual per call, so that tests can fail a
// given call or shorten a write exactly where a real medium would. Each returns what the POSIX
// call returns and leaves its error in errno, on Windows too, where paths are UTF-8 (see
// NativePath.h) and a link is reported as S_IFLNK.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* buffer, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    // Makes a folder's entries (a rename into it) durable.
    virtual int syncFolder(const char* path);
    virtual int stat(const char* path, struct stat* info);
    virtual int lstat(const char* path, struct stat* info);
    virtual int fstat(int fd, struct stat* info);
    virtual off_t lseek(int fd, off_t offset, int whence);
    // The names in a folder, without "." and "..": 0, or -1 with errno.
    virtual int listFolder(const char* path, QByteArrayList& names);
    // The bytes an unprivileged writer can still put on the medium of `fd`, or -1 when unknown.
    virtual long long freeSpace(int fd);

    // The real calls.
    static FileSystemCalls& system();
};
