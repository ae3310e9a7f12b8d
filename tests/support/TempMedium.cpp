/*
 * Lays raw bytes down in a temporary folder and reads them back, while a medium object works on
 * the same folder. Its file-system calls stay the plain ones until faults are first asked for.
 */
#include "TempMedium.h"

#include "common/TextLines.h"

#include <QDir>
#include <QFile>

#include <memory>

// The medium takes its path from m_dir, so m_dir has to stay declared before m_medium.
TempMedium::TempMedium() : m_medium(m_dir.path()) {}

void TempMedium::put(const QString& name, const QByteArray& bytes) const
{
    QFile file(QDir(path()).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void TempMedium::putLines(const QString& name, const QStringList& lines) const
{
    put(name, joinTextLines(lines));
}

QByteArray TempMedium::bytes(const QString& name) const
{
    QFile file(QDir(path()).filePath(name));
    // A missing file reads as empty, just as an empty one does; has() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TempMedium::has(const QString& name) const
{
    return QFile::exists(QDir(path()).filePath(name));
}

void TempMedium::copyFrom(const QString& folder) const
{
    const QDir source(folder);
    // QFile::copy() never overwrites, so a file already in the medium keeps its bytes.
    for (const QString& entry : source.entryList(QDir::Files))
        QFile::copy(source.filePath(entry), QDir(path()).filePath(entry));
}

FaultyCalls& TempMedium::faults()
{
    if (!m_faults) {
        m_faults = std::make_shared<FaultyCalls>();
        m_medium.setFileSystemCalls(m_faults);
    }
    return *m_faults;
}

void TempMedium::clearFaults()
{
    m_faults.reset();
    m_medium.setFileSystemCalls(nullptr);
}
