#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder that holds files but takes no new one: a full 64 KB tmpfs when running as root (root
// writes through permissions), a folder without write permission otherwise.
class UnwritableFolder
{
public:
    UnwritableFolder();
    ~UnwritableFolder();

    // False when the folder could not be set up; `why()` says why.
    bool isReady() const { return m_ready; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }

    // Lays down a file before the folder is closed to writes.
    void put(const QString& name, const QByteArray& bytes);
    // From here on nothing new fits.
    void close();

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
    bool m_mounted = false;
    QString m_why;
};
