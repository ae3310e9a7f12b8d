#include "ScratchMount.h"

#include "Wine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace {

// Under Wine, mount is Linux's own, run through Wine, and takes Linux paths (see Wine.h).
bool run(const QString& program, const QStringList& arguments)
{
    if (runningUnderWine())
        return runHostProgram(program, arguments) == 0;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

ScratchMount::ScratchMount(Kind kind, const QString& size) : m_kind(kind)
{
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder to mount on");
        return;
    }
    m_mountPoint = QDir(m_dir.path()).filePath(QStringLiteral("medium"));
    QDir(m_dir.path()).mkdir(QStringLiteral("medium"));
#ifdef Q_OS_WIN
    // Under Wine a tmpfs of Linux is a full or read-only disk as Windows reports one. A FAT image
    // through FUSE stands for a stick as Linux meets it; Windows has its own FAT driver.
    if (!runningUnderWine() || kind == Kind::Fat) {
        m_skipReason = kind == Kind::Fat ? QStringLiteral("a FAT image through FUSE is how Linux meets a stick")
                                         : QStringLiteral("no small file system to mount on Windows");
        return;
    }
#endif
    if (kind == Kind::Tmpfs)
        mountTmpfs(size);
    else
        mountFat(size);
}

void ScratchMount::mountTmpfs(const QString& size)
{
    m_mounted = run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", hostPath(m_mountPoint)});
    if (!m_mounted)
        m_skipReason = QStringLiteral("mounting a tmpfs is not permitted here (needs root)");
}

void ScratchMount::mountFat(const QString& size)
{
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
        m_skipReason = QStringLiteral("FUSE is not available (/dev/fuse missing): no FAT medium to test with");
        return;
    }
    const QString mkfs =
        QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin", "/usr/bin"});
    const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
    if (mkfs.isEmpty() || fusefat.isEmpty()) {
        m_skipReason = QStringLiteral("fusefat or mkfs.vfat is not installed (scripts/install-deps installs them)");
        return;
    }
    const QString image = QDir(m_dir.path()).filePath(QStringLiteral("stick.img"));
    if (!run(QStringLiteral("truncate"), {"-s", size, image}) || !run(mkfs, {image})) {
        m_skipReason = QStringLiteral("could not make a FAT image");
        return;
    }
    // FUSE hears of a file's last close only after close() has returned, so a temporary deleted
    // right after closing it would otherwise be kept as a ".fuse_hidden" file for a moment.
    m_mounted = run(fusefat, {"-o", "rw+,hard_remove", image, m_mountPoint});
    if (!m_mounted)
        m_skipReason = QStringLiteral("mounting a FAT image through FUSE is not permitted here");
}

ScratchMount::~ScratchMount()
{
    if (!m_mounted)
        return;
    if (m_kind == Kind::Tmpfs)
        run(QStringLiteral("umount"), {hostPath(m_mountPoint)});
    else
        run(QStringLiteral("fusermount"), {"-u", m_mountPoint});
}

bool ScratchMount::remountReadOnly() const
{
    return m_kind == Kind::Tmpfs && run(QStringLiteral("mount"), {"-o", "remount,ro", hostPath(m_mountPoint)});
}

qint64 ScratchMount::fill(const QString& name) const
{
    const QString path = QDir(m_mountPoint).filePath(name);
#ifdef Q_OS_WIN
    const int fd = ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
#endif
    if (fd < 0)
        return 0;
    const QByteArray block(64 * 1024, 'f');
    // Smaller and smaller writes take the last free bytes too.
    for (qsizetype chunk = block.size(); chunk > 0;) {
#ifdef Q_OS_WIN
        const bool wrote = ::_write(fd, block.constData(), unsigned(chunk)) > 0;
#else
        const bool wrote = ::write(fd, block.constData(), size_t(chunk)) > 0;
#endif
        if (!wrote)
            chunk /= 2;
    }
    ::close(fd);
    // What the file holds, not what the writes reported: under Wine a write cut short by the full
    // disk reports a failure, though the bytes it wrote stay.
    return QFileInfo(path).size();
}
