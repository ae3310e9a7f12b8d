/*
 * Drives one AtomicFileWriter per call; without the final commit its destructor would discard the
 * temporary file, leaving the target unchanged.
 */
#include "AtomicWrite.h"

#include "AtomicFileWriter.h"
#include "FileSystemCalls.h"

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    writeFileAtomically(path, bytes, FileSystemCalls::system());
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, FileSystemCalls& calls)
{
    AtomicFileWriter file(path, calls);
    file.write(bytes);
    file.commit();
}
