#include "common/AtomicFileWriter.h"
#include "common/AtomicWrite.h"
#include "common/CommandError.h"
#include "common/FileSystemCalls.h"
#include "common/Medium.h"
#include "support/ErrorBox.h"
#include "support/FaultyCalls.h"
#include "support/ScratchMount.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <ctime>
#ifndef Q_OS_WIN
#include <sys/time.h>
#include <unistd.h>
#endif

using Call = FaultyCalls::Call;

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void put(const QString& path, const QByteArray& bytes, qint64 ageSeconds = 0)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
#ifdef Q_OS_WIN
    // Windows has no utimes: the open file is given its time.
    if (ageSeconds > 0) {
        QVERIFY(file.flush());
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    file.close();
#else
    file.close();
    if (ageSeconds > 0) {
        const time_t then = std::time(nullptr) - time_t(ageSeconds);
        const struct timeval times[2] = {{then, 0}, {then, 0}};
        QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
    }
#endif
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

constexpr qint64 kOld = AtomicFileWriter::StaleAge + 60;

// A folder where a power loss left temporaries of ours beside entries that only look like them.
struct LeftOvers
{
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    LeftOvers()
    {
        put(path("~cot0001.tmp"), "stale", kOld);
        put(path("~cot9999.tmp"), "fresh");
        // Not ours: other names, other letter case, a link and a folder of our name.
        put(path("~cot12345.tmp"), "longer", kOld);
        put(path("~cot001.tmp"), "shorter", kOld);
        put(path("~COT0002.TMP"), "upper", kOld);
        put(path("~cot00a2.tmp"), "letter", kOld);
        put(path("x~cot0003.tmp"), "prefixed", kOld);
        put(path("~cot0004.tmp.bak"), "suffixed", kOld);
        put(path("target.txt"), "linked", kOld);
#ifndef Q_OS_WIN
        QFile::link(path("target.txt"), path("~cot0005.tmp"));
#endif
        QDir(dir.path()).mkdir("~cot0006.tmp");
    }

    // No link on Windows: QFile::link makes a shortcut there, a plain file, and Wine cannot make a
    // symbolic link (CreateSymbolicLinkW does nothing).
    QStringList notOurs() const
    {
#ifdef Q_OS_WIN
        return {"x~cot0003.tmp", "~COT0002.TMP", "~cot0004.tmp.bak", "~cot0006.tmp",
                "~cot001.tmp",   "~cot00a2.tmp", "~cot12345.tmp"};
#else
        return {"x~cot0003.tmp", "~COT0002.TMP", "~cot0004.tmp.bak", "~cot0005.tmp",
                "~cot0006.tmp",  "~cot001.tmp",  "~cot00a2.tmp",     "~cot12345.tmp"};
#endif
    }
};

// Every write fails with EPERM, as a full FAT stick through FUSE answers, on a medium with the
// given free space.
// Two stale temporaries, the first of which cannot be removed the first time.
struct StuckTemporary
{
    QTemporaryDir dir;
    Medium medium{dir.path()};
    std::shared_ptr<FaultyCalls> calls = std::make_shared<FaultyCalls>();

    StuckTemporary()
    {
        put(dir.filePath("~cot0001.tmp"), "stale", kOld);
        put(dir.filePath("~cot0002.tmp"), "stale", kOld);
        calls->failNth(Call::Unlink, 1, EACCES, "~cot0001.tmp");
        medium.setFileSystemCalls(calls);
    }
};

class PermissionDeniedWrites : public FileSystemCalls
{
public:
    explicit PermissionDeniedWrites(long long free) : m_free(free) {}
    ssize_t write(int, const void*, size_t) override
    {
        errno = EPERM;
        return -1;
    }
    long long freeSpace(int) override { return m_free; }

private:
    long long m_free;
};

} // namespace

class TestAtomicFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void temporaryNamesAreThePattern();
    void writerRemovesOnlyStaleTemporaries();
    void startRemovesEveryTemporary();
    void failedRemovalDoesNotStopTheSave();
    void savesAfterACompleteStartSweepDoNotSweep();
    void permissionDeniedOnAFullMedium_data();
    void permissionDeniedOnAFullMedium();
    void fullFatStickSaysDiskFull();
};

void TestAtomicFileWriter::temporaryNamesAreThePattern()
{
    // The names the cleaning accepts are the ones the writer makes.
    QTemporaryDir dir;
    auto calls = std::make_shared<FaultyCalls>();
    for (int i = 0; i < 20; ++i)
        writeFileAtomically(dir.filePath("out.pdf"), "x", *calls);
    const QStringList created = calls->names(Call::Create);
    QCOMPARE(created.size(), 20);
    for (const QString& name : created)
        QVERIFY2(AtomicFileWriter::isTemporaryName(QFile::encodeName(name)), qPrintable(name));
    QCOMPARE(entries(dir.path()), QStringList{"out.pdf"});
}

void TestAtomicFileWriter::writerRemovesOnlyStaleTemporaries()
{
    LeftOvers folder;
    writeFileAtomically(folder.path("Proposta.pdf"), "%PDF");

    QStringList expected = folder.notOurs();
    // A temporary changed within the last minutes may be another program's save in progress.
    expected << "Proposta.pdf"
             << "target.txt"
             << "~cot9999.tmp";
    expected.sort();
    QCOMPARE(entries(folder.dir.path()), expected);
    QCOMPARE(bytesOf(folder.path("target.txt")), QByteArray("linked"));
    QCOMPARE(bytesOf(folder.path("Proposta.pdf")), QByteArray("%PDF"));
}

void TestAtomicFileWriter::startRemovesEveryTemporary()
{
    LeftOvers folder;
    const Medium medium(folder.dir.path());
    QCOMPARE(medium.removeStaleTemporaries(), 2);
    QStringList expected = folder.notOurs() << "target.txt";
    expected.sort();
    QCOMPARE(entries(folder.dir.path()), expected);
#ifndef Q_OS_WIN
    QCOMPARE(bytesOf(folder.path("~cot0005.tmp")), QByteArray("linked"));
#endif
}

void TestAtomicFileWriter::failedRemovalDoesNotStopTheSave()
{
    StuckTemporary folder;
    const QTemporaryDir& dir = folder.dir;
    const Medium& medium = folder.medium;
    const auto& calls = folder.calls;

    medium.writeRecord("dados.cot", "new");
    QCOMPARE(calls->failedAt(), std::optional<Call>(Call::Unlink));
    QCOMPARE(entries(dir.path()), (QStringList{"dados.cot", "~cot0001.tmp"}));
    QCOMPARE(bytesOf(dir.filePath("dados.cot")), QByteArray("new"));
    // The next save tries again.
    medium.writeRecord("dados.cot", "newer");
    QCOMPARE(entries(dir.path()), QStringList{"dados.cot"});
}

void TestAtomicFileWriter::savesAfterACompleteStartSweepDoNotSweep()
{
    StuckTemporary folder;
    const QTemporaryDir& dir = folder.dir;
    const Medium& medium = folder.medium;

    // A start that could not remove one: the saves go on looking for it.
    QCOMPARE(medium.removeStaleTemporaries(), 1);
    medium.writeRecord("dados.cot", "new");
    QCOMPARE(entries(dir.path()), QStringList{"dados.cot"});

    // A start that removed them all: nobody else saves in the locked folder, so a save does not
    // list it again (an old one put there now stays until the next start).
    QCOMPARE(medium.removeStaleTemporaries(), 0);
    put(dir.filePath("~cot0003.tmp"), "stale", kOld);
    medium.writeRecord("dados.cot", "newer");
    QCOMPARE(entries(dir.path()), (QStringList{"dados.cot", "~cot0003.tmp"}));
    QCOMPARE(bytesOf(dir.filePath("dados.cot")), QByteArray("newer"));
    QCOMPARE(medium.removeStaleTemporaries(), 1);
}

void TestAtomicFileWriter::permissionDeniedOnAFullMedium_data()
{
    QTest::addColumn<long long>("free");
    QTest::addColumn<QString>("text");
    QTest::newRow("no room") << 0LL << "Disk full.";
    QTest::newRow("less room than the write") << 999LL << "Disk full.";
    QTest::newRow("room enough: a real refusal") << 1000LL << "File access denied.";
    QTest::newRow("free space unknown") << -1LL << "File access denied.";
}

void TestAtomicFileWriter::permissionDeniedOnAFullMedium()
{
    QFETCH(long long, free);
    QFETCH(QString, text);
    QTemporaryDir dir;
    put(dir.filePath("cliente.cot"), "old");
    PermissionDeniedWrites calls(free);
    QCOMPARE(errorBoxOf([&] { writeFileAtomically(dir.filePath("cliente.cot"), QByteArray(1000, 'x'), calls); }), text);
    QCOMPARE(entries(dir.path()), QStringList{"cliente.cot"});
    QCOMPARE(bytesOf(dir.filePath("cliente.cot")), QByteArray("old"));
}

void TestAtomicFileWriter::fullFatStickSaysDiskFull()
{
    ScratchMount mount(ScratchMount::Kind::Fat, QStringLiteral("512K"));
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason()));
    const Medium medium(mount.path());
    medium.writeRecord("cliente.cot", "old");
    QVERIFY(mount.fill("filler") > 0);

    QCOMPARE(errorBoxOf([&] { medium.writeRecord("cliente.cot", QByteArray(5000, 'x')); }), "Disk full.");
    QCOMPARE(errorBoxOf([&] { medium.writeRecord("cliente.cot", QByteArray(10, 'x')); }), "Disk full.");
    QCOMPARE(bytesOf(QDir(mount.path()).filePath("cliente.cot")), QByteArray("old"));
    QCOMPARE(entries(mount.path()), (QStringList{"cliente.cot", "filler"}));
}

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"
