#pragma once

#include <QString>

// A folder mounted read-only over itself for one test and unmounted when it goes out of scope;
// ok() is false where this machine does not allow it (mounting needs root). Under Wine, Linux's
// mount makes it a write-protected disk for Windows' calls.
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString& dir);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool ok() const { return m_ok; }

private:
    QString m_dir;
    bool m_ok = false;
};
