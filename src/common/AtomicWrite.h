#pragma once

#include <QByteArray>
#include <QString>

class FileSystemCalls;

// Replaces the file at `path` with `bytes` so that a failure at any step leaves the previous file
// as it was. Throws an IoError on failure; a symbolic link or a folder at `path` is refused. For
// files outside the medium (a saved PDF, say); the medium's own files go through Medium.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
void writeFileAtomically(const QString& path, const QByteArray& bytes, FileSystemCalls& calls);
