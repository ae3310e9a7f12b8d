#include "support/ReadOnlyMount.h"

#include "support/Wine.h"

#include <QProcess>

ReadOnlyMount::ReadOnlyMount(const QString& dir) : m_dir(hostPath(dir))
{
    // Where mount cannot bind read-only in one step: a bind, then a read-only remount.
    const QString mount = hostProgram(QStringLiteral("mount"));
    m_ok = QProcess::execute(mount, {"-o", "bind,ro", m_dir, m_dir}) == 0 ||
           (QProcess::execute(mount, {"--bind", m_dir, m_dir}) == 0 &&
            QProcess::execute(mount, {"-o", "remount,bind,ro", m_dir}) == 0);
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (m_ok)
        QProcess::execute(hostProgram(QStringLiteral("umount")), {m_dir});
}
