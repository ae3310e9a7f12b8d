#include "TempDataHome.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QtGlobal>

#ifdef Q_OS_WIN

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The memory's folder, or whatever a test put in its place.
void clearMemoryFolder()
{
    const QString folder = dataFolder() + QStringLiteral("/cotacao");
    QFile::remove(folder);
    QDir(folder).removeRecursively();
}

// A second home inside the first, in the same test, shares the first's folder and lock.
int g_homes = 0;

} // namespace

TempDataHome::TempDataHome()
{
    QStandardPaths::setTestModeEnabled(true);
    if (g_homes++ > 0)
        return;
    QDir().mkpath(dataFolder());
    m_lock = std::make_unique<QLockFile>(dataFolder() + QStringLiteral("/cotacao-tests.lock"));
    // A test program that died holding it has left a lock that names a process no longer there.
    m_lock->setStaleLockTime(0);
    m_lock->lock();
    clearMemoryFolder();
}

TempDataHome::~TempDataHome()
{
    if (--g_homes > 0)
        return;
    clearMemoryFolder();
    m_lock.reset();
}

QString TempDataHome::path() const
{
    return dataFolder();
}

QString TempDataHome::memoryPath() const
{
    return dataFolder() + QStringLiteral("/cotacao/precos.sqlite");
}

#else

TempDataHome::TempDataHome() : m_before(qgetenv("XDG_DATA_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
}

TempDataHome::~TempDataHome()
{
    if (m_wasSet)
        qputenv("XDG_DATA_HOME", m_before);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempDataHome::path() const
{
    return m_dir.path();
}

QString TempDataHome::memoryPath() const
{
    return m_dir.filePath(QStringLiteral("cotacao/precos.sqlite"));
}

#endif
