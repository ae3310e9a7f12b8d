#pragma once

#include "common/Medium.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken property is a crash for libFuzzer: it keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One medium folder for the whole run, in memory (/dev/shm) when the machine has it, so that the
// readers that go through Medium cost no disk traffic per input.
class FuzzMedium
{
public:
    static FuzzMedium& instance()
    {
        static FuzzMedium medium;
        return medium;
    }

    const Medium& medium() const { return m_medium; }

    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            std::abort();
        }
    }

    void remove(const QString& name) const { QFile::remove(m_dir.filePath(name)); }

    QByteArray get(const QString& name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    FuzzMedium()
        : m_dir((QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                QStringLiteral("/cotacao-fuzz-XXXXXX")),
          m_medium(m_dir.path())
    {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "cannot create the fuzz medium folder\n");
            std::abort();
        }
    }

    QTemporaryDir m_dir;
    Medium m_medium;
};

// A number written with `casas` decimals and read back lies within half a unit of the last place
// of the value, plus what 18 significant digits and the reading can lose.
inline bool closeAfterRounding(double written, double read, int casas)
{
    const double half = 0.5 * std::pow(10.0, -casas);
    return std::fabs(read - written) <= half * (1 + 1e-9) + std::fabs(written) * 1e-15 + 1e-300;
}
