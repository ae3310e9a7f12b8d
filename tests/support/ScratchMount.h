#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own, mounted on a temporary folder for one test and unmounted when
// it goes out of scope: a tmpfs (full or read-only media) or a FAT image through FUSE (what the
// suppliers' USB sticks carry). Mounting needs root, and FAT also /dev/fuse, fusefat and
// mkfs.vfat; where one is missing, mounted() is false and skipReason() tells why.
class ScratchMount
{
public:
    enum class Kind
    {
        Tmpfs,
        Fat,
    };
    // `size` as mount and truncate take it: "64k", "512K".
    ScratchMount(Kind kind, const QString& size);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_mountPoint; }
    bool remountReadOnly() const;
    // Fills the file system with one file of that name until a write fails; returns the bytes
    // written.
    qint64 fill(const QString& name) const;

private:
    void mountTmpfs(const QString& size);
    void mountFat(const QString& size);

    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_mountPoint;
    bool m_mounted = false;
    QString m_skipReason;
};
