#pragma once

#include "common/FileSystemCalls.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The real file-system calls, recorded, with one call made to fail the way a medium fails: a
// given call of a kind (or the N-th call of any kind) returns -1 with a chosen errno, and writes
// can be made to take only part of what they are given, as a filling medium does.
class FaultyCalls : public FileSystemCalls
{
public:
    enum class Call
    {
        OpenRead, // open without O_CREAT
        Create,   // open with O_CREAT
        Read,
        Write,
        Fsync,
        Close,
        Rename,
        Unlink,
        SyncFolder,
    };
    struct Record
    {
        Call call;
        // The file name the call acts on (for a rename, the new name; for the calls on a
        // descriptor, the name it was opened under).
        QString name;
    };

    // The `nth` call of kind `call` (counted from 1) fails with `error`; with a `name`, only the
    // calls on that file name, in any letter case, are counted.
    void failNth(Call call, int nth, int error, const QString& name = {});
    // From the `nth` call of kind `call` on, every such call fails with `error`: a medium that has
    // filled up, where a retry or a restore fails as well.
    void failFromNth(Call call, int nth, int error);
    // The `nth` call of any kind fails with `error`.
    void failNthOfAny(int nth, int error);
    // Each write takes at most `bytes` bytes (0: no limit).
    void limitWrites(size_t bytes) { m_writeLimit = bytes; }

    // Whether the planned failure happened, and at which kind of call.
    std::optional<Call> failedAt() const { return m_failedAt; }
    const QList<Record>& calls() const { return m_calls; }
    QStringList names(Call call) const;
    int count(Call call, const QString& name = {}) const;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buffer, size_t size) override;
    ssize_t write(int fd, const void* buffer, size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int syncFolder(const char* path) override;

private:
    // Records the call; true (with errno set) when it is the one that must fail.
    bool fails(Call call, const QString& name);
    QString nameOf(int fd) const { return m_names.value(fd); }

    std::optional<Call> m_kind;
    QString m_name;
    int m_nth = 0;
    int m_error = 0;
    int m_seen = 0;
    bool m_sticky = false;
    size_t m_writeLimit = 0;
    std::optional<Call> m_failedAt;
    QList<Record> m_calls;
    QHash<int, QString> m_names;
};

QString describe(FaultyCalls::Call call);
