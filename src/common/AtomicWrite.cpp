#include "AtomicWrite.h"

#include "CommandError.h"

#include <QSaveFile>

#include <cerrno>

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw IoError::fromErrno(errno != 0 ? errno : EACCES);
    // A full disk can accept part of a write and report no error, and commit() drops the error of
    // its own final flush: check both before the rename.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw IoError::fromErrno(errno != 0 ? errno : ENOSPC);
    if (!file.commit())
        throw IoError::fromErrno(errno != 0 ? errno : ENOSPC);
}
