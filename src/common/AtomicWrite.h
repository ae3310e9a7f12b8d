#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` so that a failure at any step leaves the previous file
// as it was. Throws an IoError on failure. For files outside the medium (a saved PDF, say); the
// medium's own files go through Medium.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
