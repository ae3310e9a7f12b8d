#include "support/ReadOnlyMount.h"

#include "support/Wine.h"

#include <QProcess>

namespace {

// Under Wine, mount is Linux's own, run through Wine (see Wine.h).
int execute(const QString& program, const QStringList& arguments)
{
    return runningUnderWine() ? runHostProgram(program, arguments) : QProcess::execute(program, arguments);
}

} // namespace

ReadOnlyMount::ReadOnlyMount(const QString& dir) : m_dir(hostPath(dir))
{
    // Where mount cannot bind read-only in one step: a bind, then a read-only remount.
    const QString mount = QStringLiteral("mount");
    m_ok = execute(mount, {"-o", "bind,ro", m_dir, m_dir}) == 0 ||
           (execute(mount, {"--bind", m_dir, m_dir}) == 0 && execute(mount, {"-o", "remount,bind,ro", m_dir}) == 0);
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (m_ok)
        execute(QStringLiteral("umount"), {m_dir});
}
