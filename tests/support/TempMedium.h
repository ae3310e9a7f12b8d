#pragma once

#include "common/Medium.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh medium folder for one test, with helpers to lay down and read back raw bytes.
class TempMedium
{
public:
    TempMedium();

    QString path() const { return m_dir.path(); }
    Medium& medium() { return m_medium; }

    void put(const QString& name, const QByteArray& bytes) const;
    // Lines joined with CR LF, each line ending in one, as Windows-1252.
    void putLines(const QString& name, const QStringList& lines) const;
    QByteArray bytes(const QString& name) const;
    bool has(const QString& name) const;
    // Makes operation `op` on `name` fail with the I/O error `code`; for writes, only after
    // `writesBefore` writes have gone through.
    void failAt(const QString& name, FileOp op, int code, int writesBefore = 0);
    // Copies every file of a fixture folder into the medium.
    void copyFrom(const QString& folder) const;

private:
    QTemporaryDir m_dir;
    Medium m_medium;
};
