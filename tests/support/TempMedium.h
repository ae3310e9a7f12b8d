#pragma once

#include "common/Medium.h"
#include "support/FaultyCalls.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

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
    // The medium's file-system calls from now on, recorded and ready to fail as told; a fresh set
    // on the first use after clearFaults().
    FaultyCalls& faults();
    // Back to the plain calls, as a medium that works again.
    void clearFaults();
    // Copies every file of a fixture folder into the medium.
    void copyFrom(const QString& folder) const;

private:
    QTemporaryDir m_dir;
    Medium m_medium;
    std::shared_ptr<FaultyCalls> m_faults;
};
