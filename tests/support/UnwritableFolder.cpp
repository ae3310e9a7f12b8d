#include "UnwritableFolder.h"

#include "Wine.h"

#include <QFile>
#include <QProcess>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Under Wine, mount is Linux's own, run through Wine, and takes Linux paths (see Wine.h).
bool runQuietly(const QString& program, const QStringList& arguments)
{
    if (runningUnderWine())
        return runHostProgram(program, arguments) == 0;
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

UnwritableFolder::UnwritableFolder()
{
#ifdef Q_OS_WIN
    // A folder's permissions do not keep its owner out on Windows; under Wine a full tmpfs does.
    if (!runningUnderWine()) {
        m_why = QStringLiteral("no folder closed to writes on Windows without a full disk to mount");
        return;
    }
#else
    if (geteuid() != 0) {
        m_ready = m_dir.isValid();
        return;
    }
#endif
    m_mounted = runQuietly(QStringLiteral("mount"),
                           {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=64k"), QStringLiteral("tmpfs"), hostPath(m_dir.path())});
    m_ready = m_mounted;
    if (!m_mounted)
        m_why = QStringLiteral("cannot mount a small tmpfs on ") + m_dir.path();
}

UnwritableFolder::~UnwritableFolder()
{
    if (m_mounted)
        runQuietly(QStringLiteral("umount"), {hostPath(m_dir.path())});
    else
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void UnwritableFolder::put(const QString& name, const QByteArray& bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        m_ready = false;
}

void UnwritableFolder::close()
{
    if (!m_mounted) {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        return;
    }
    // Fill the rest of the tmpfs; the last write stops short when the space is gone.
    QFile filler(m_dir.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly)) {
        m_ready = false;
        return;
    }
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}
