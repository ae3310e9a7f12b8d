#include "FileSystemCalls.h"

#ifdef Q_OS_WIN

#include <QString>

#include <cerrno>
#include <io.h>
#include <windows.h>

// The calls of the file layer made with Windows' own: wide-character paths, FlushFileBuffers for
// fsync and MoveFileExW with write-through for the atomic replace, so that a save on a stick
// pulled out a moment later is whole or not there. A descriptor is the C library's number for the
// handle (_open_osfhandle), so the rest of the layer keeps its POSIX shape.

namespace {

std::wstring widePath(const char* path)
{
    return QString::fromUtf8(path).toStdWString();
}

int errnoFor(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_CANT_RESOLVE_FILENAME:
        return EACCES;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_READY:
    default:
        return EIO;
    }
}

template <typename Result> Result failWith(DWORD error, Result result)
{
    errno = errnoFor(error);
    return result;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// 100-nanosecond ticks since 1601 to seconds since 1970.
time_t unixTime(const FILETIME& time)
{
    const quint64 ticks = (quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return time_t(ticks / 10'000'000ULL) - time_t(11'644'473'600LL);
}

void fillStat(struct stat* info, DWORD attributes, quint64 size, const FILETIME& written)
{
    *info = {};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        info->st_mode = S_IFLNK | 0777;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        info->st_mode = S_IFDIR | 0755;
    else
        info->st_mode = S_IFREG | ((attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644);
    info->st_size = decltype(info->st_size)(size);
    info->st_mtime = unixTime(written);
    info->st_nlink = 1;
}

// The entry itself: a link or a junction is reported as one, not followed.
int linkStat(const char* path, struct stat* info)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data))
        return failWith(GetLastError(), -1);
    fillStat(info, data.dwFileAttributes, (quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
             data.ftLastWriteTime);
    return 0;
}

// What the entry leads to.
int followedStat(const char* path, struct stat* info)
{
    const HANDLE handle = CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A file another program holds without sharing still has its attributes read.
        if (GetLastError() == ERROR_SHARING_VIOLATION)
            return linkStat(path, info);
        return failWith(GetLastError(), -1);
    }
    BY_HANDLE_FILE_INFORMATION data;
    const bool known = GetFileInformationByHandle(handle, &data);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!known)
        return failWith(error, -1);
    fillStat(info, data.dwFileAttributes, (quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
             data.ftLastWriteTime);
    return 0;
}

} // namespace

int FileSystemCalls::open(const char* path, int flags, mode_t)
{
    DWORD access = 0;
    switch (flags & (O_RDONLY | O_WRONLY | O_RDWR)) {
    case O_WRONLY:
        access = GENERIC_WRITE;
        break;
    case O_RDWR:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        access = GENERIC_READ;
        break;
    }
    DWORD disposition = OPEN_EXISTING;
    if ((flags & O_CREAT) && (flags & O_EXCL))
        disposition = CREATE_NEW;
    else if ((flags & O_CREAT) && (flags & O_TRUNC))
        disposition = CREATE_ALWAYS;
    else if (flags & O_CREAT)
        disposition = OPEN_ALWAYS;
    else if (flags & O_TRUNC)
        disposition = TRUNCATE_EXISTING;
    // A link or a junction is opened as itself and then refused, as O_NOFOLLOW refuses a link.
    const DWORD attributes = FILE_ATTRIBUTE_NORMAL | ((flags & O_NOFOLLOW) ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    // Others may read and replace the file meanwhile, as on Linux: the replace renames over it.
    const HANDLE handle =
        CreateFileW(widePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failWith(GetLastError(), -1);
    if (flags & O_NOFOLLOW) {
        BY_HANDLE_FILE_INFORMATION data;
        if (GetFileInformationByHandle(handle, &data) && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            CloseHandle(handle);
            errno = ELOOP;
            return -1;
        }
    }
    // The journal is the one file appended to, by the one copy that holds the bid's lock: its
    // end, once, is where every write goes. (FILE_APPEND_DATA alone could not be flushed.)
    if (flags & O_APPEND) {
        const LARGE_INTEGER none = {};
        SetFilePointerEx(handle, none, nullptr, FILE_END);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

ssize_t FileSystemCalls::read(int fd, void* buffer, size_t size)
{
    DWORD done = 0;
    const DWORD wanted = DWORD(qMin<size_t>(size, 1u << 30));
    if (!ReadFile(handleOf(fd), buffer, wanted, &done, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : failWith(GetLastError(), ssize_t(-1));
    return ssize_t(done);
}

ssize_t FileSystemCalls::write(int fd, const void* buffer, size_t size)
{
    DWORD done = 0;
    const DWORD wanted = DWORD(qMin<size_t>(size, 1u << 30));
    if (!WriteFile(handleOf(fd), buffer, wanted, &done, nullptr))
        return failWith(GetLastError(), ssize_t(-1));
    return ssize_t(done);
}

int FileSystemCalls::fsync(int fd)
{
    return FlushFileBuffers(handleOf(fd)) ? 0 : failWith(GetLastError(), -1);
}

int FileSystemCalls::close(int fd)
{
    // Closes the handle too.
    return _close(fd) == 0 ? 0 : failWith(ERROR_INVALID_HANDLE, -1);
}

int FileSystemCalls::rename(const char* from, const char* to)
{
    // One rename over the old file, returning once it is on the disk; the temporary lies in the
    // target's folder, so this never becomes a copy.
    if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return failWith(GetLastError(), -1);
}

int FileSystemCalls::unlink(const char* path)
{
    return DeleteFileW(widePath(path).c_str()) ? 0 : failWith(GetLastError(), -1);
}

int FileSystemCalls::syncFolder(const char*)
{
    // Windows cannot flush a folder; the write-through rename already put the entry on the disk.
    errno = EINVAL;
    return -1;
}

int FileSystemCalls::stat(const char* path, struct stat* info)
{
    return followedStat(path, info);
}

int FileSystemCalls::lstat(const char* path, struct stat* info)
{
    return linkStat(path, info);
}

int FileSystemCalls::fstat(int fd, struct stat* info)
{
    BY_HANDLE_FILE_INFORMATION data;
    if (!GetFileInformationByHandle(handleOf(fd), &data))
        return failWith(GetLastError(), -1);
    fillStat(info, data.dwFileAttributes, (quint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow,
             data.ftLastWriteTime);
    return 0;
}

off_t FileSystemCalls::lseek(int fd, off_t offset, int whence)
{
    const DWORD method = whence == SEEK_END ? FILE_END : whence == SEEK_CUR ? FILE_CURRENT : FILE_BEGIN;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(handleOf(fd), distance, &position, method))
        return failWith(GetLastError(), off_t(-1));
    return off_t(position.QuadPart);
}

int FileSystemCalls::listFolder(const char* path, QByteArrayList& names)
{
    const std::wstring pattern = widePath(path) + L"\\*";
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return failWith(GetLastError(), -1);
    names.clear();
    do {
        const QByteArray name = QString::fromWCharArray(entry.cFileName).toUtf8();
        if (name != "." && name != "..")
            names.append(name);
    } while (FindNextFileW(search, &entry));
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : failWith(error, -1);
}

long long FileSystemCalls::freeSpace(int fd)
{
    // The folder the handle's file lies in; the figure for the caller honours disk quotas.
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(handleOf(fd), path, DWORD(std::size(path)), FILE_NAME_NORMALIZED);
    if (length == 0 || length >= std::size(path))
        return -1;
    std::wstring folder(path, length);
    const auto slash = folder.find_last_of(L'\\');
    if (slash != std::wstring::npos)
        folder.resize(slash + 1);
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr))
        return -1;
    return (long long)available.QuadPart;
}

FileSystemCalls& FileSystemCalls::system()
{
    static FileSystemCalls calls;
    return calls;
}

#endif // Q_OS_WIN
