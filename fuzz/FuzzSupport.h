#pragma once

#include "MemoryFileSystem.h"
#include "common/Medium.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// A broken property is a crash for libFuzzer: it keeps the input that caused it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

// The checks that judge an input are not the code under test: they give the fuzzer no coverage to
// chase, and tracing their comparisons would cost more than the reader they check.
#define FUZZ_ORACLE FUZZ_UNTRACED

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// One medium folder for the whole run, held in memory behind the file layer's calls: the readers
// that go through Medium cost no system call per input.
class FuzzMedium
{
public:
    static FuzzMedium& instance()
    {
        static FuzzMedium medium;
        return medium;
    }

    const Medium& medium() const { return m_medium; }

    void put(const QString& name, const QByteArray& bytes) const { m_files->put(name.toLatin1(), bytes); }
    void remove(const QString& name) const { m_files->remove(name.toLatin1()); }
    QByteArray get(const QString& name) const { return m_files->get(name.toLatin1()); }

private:
    FuzzMedium()
        : m_files(std::make_shared<MemoryFileSystem>(QByteArrayLiteral("/cotacao-fuzz"))),
          m_medium(QStringLiteral("/cotacao-fuzz"))
    {
        m_medium.setFileSystemCalls(m_files);
        // As the program does once it holds the bid's lock.
        m_medium.removeStaleTemporaries();
    }

    std::shared_ptr<MemoryFileSystem> m_files;
    Medium m_medium;
};

// A number written with `casas` decimals and read back lies within half a unit of the last place
// of the value, plus what 18 significant digits and the reading can lose.
inline bool closeAfterRounding(double written, double read, int casas)
{
    const double half = 0.5 * std::pow(10.0, -casas);
    return std::fabs(read - written) <= half * (1 + 1e-9) + std::fabs(written) * 1e-15 + 1e-300;
}
