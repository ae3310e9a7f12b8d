#pragma once

#include <sys/types.h>

// The operating-system calls the file layer makes, one virtual per call, so that tests can fail a
// given call or shorten a write exactly where a real medium would. Each returns what the POSIX
// call returns and leaves its error in errno.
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

    // The real calls.
    static FileSystemCalls& system();
};
