/*
 * Exercises Medium, the folder through which files are found, read, replaced and probed, against
 * real temporary folders and small mounted file systems. Most tests prepare files behind Medium's
 * back, call it, and then look at the raw bytes and the folder's entries, so that a lost old file
 * or a leftover temporary one shows. Errors that a healthy disk does not give are injected through
 * the temporary medium's faults(), which has to be armed before the call under test. Failures are
 * compared either as IoError code and text or as the text of the error box.
 */
#include "common/AtomicWrite.h"
#include "common/CommandError.h"
#include "common/Medium.h"
#include "support/ErrorBox.h"
#include "support/FaultyCalls.h"
#include "support/ScratchMount.h"
#include "support/TempMedium.h"
#include "support/Wine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

using Call = FaultyCalls::Call;

namespace {

// Hidden and system entries are listed too, so a temporary file left behind under a dotted name,
// or a link that points nowhere, cannot escape the comparisons.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs the call and returns the IoError it throws; fails the test when it throws nothing.
template <typename Call> bool throwsIoError(Call call, int code, const QString& text)
{
    // Inside this template Call is the type of the callable passed in, not the FaultyCalls::Call
    // alias above. Exceptions other than IoError pass through to Qt Test.
    try {
        call();
    } catch (const IoError& error) {
        if (error.code() == code && error.text() == text)
            return true;
        // The caller's QVERIFY can only report false, so the code and text that really came are
        // printed here.
        qWarning("IoError %d \"%s\"", error.code(), qPrintable(error.text()));
        return false;
    }
    qWarning("no IoError thrown");
    return false;
}

// Writes with plain QFile, without Medium, so that the setup does not depend on the code under
// test. A failing check marks the test as failed but returns only from this helper, not from the
// test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker text keeps a file that cannot be opened apart from one that is empty, which matters
// where a failed replacement might have emptied it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// The slots share no members: those that touch files each build their own folder or mount, so none
// depends on what another left behind.
class TestMedium : public QObject
{
    Q_OBJECT

private slots:
    void namesMatchInAnyCase();
    void directoryIsNoFile();
    void directoryBesideFileInOtherCase();
    void missingFile();
    void readRecord();
    void failedReplaceKeepsOldFile_data();
    void failedReplaceKeepsOldFile();
    void shortWritesAreCompleted();
    void folderSync_data();
    void folderSync();
    void replacedFileKeepsMode_data();
    void replacedFileKeepsMode();
    void linkIsNotReplaced();
    void readingThroughLink();
    void danglingLinkBesideFileInOtherCase();
    void probeLeavesHardLinkedFileAlone();
    void readOnlyMedium();
    void fullMedium_data();
    void fullMedium();
    void readLimit_data();
    void readLimit();
    void recordOfHugeFile();
    void errorTexts_data();
    void errorTexts();
};

// The file is stored in upper case and addressed in lower and mixed case, through lookup, reading,
// replacing and removing in turn.
void TestMedium::namesMatchInAnyCase()
{
    TempMedium temp;
    temp.putLines("REGCAB.TXT", {"antes"});
    const Medium& medium = temp.medium();
    QVERIFY(medium.exists("regcab.txt"));
    QCOMPARE(medium.readLines("regcab.txt"), QStringList{"antes"});

    medium.writeLines("regcab.txt", {"depois", QStringLiteral("Licitação")});
    // One entry under its old spelling shows that the write found the existing file and did not
    // add a second one in lower case.
    QCOMPARE(entries(temp.path()), QStringList{"REGCAB.TXT"});
    // Each accented letter is stored as one byte, E7 and E3, and every line, the last included,
    // ends in CR LF.
    QCOMPARE(temp.bytes("REGCAB.TXT"), QByteArray("depois\r\nLicita\xe7\xe3o\r\n"));

    medium.remove("Regcab.Txt");
    QVERIFY(entries(temp.path()).isEmpty());
}

// A folder that bears the wanted name does not count as existing, yet reading or writing it gives
// access denied and not "File not found", whichever case is asked for.
void TestMedium::directoryIsNoFile()
{
    TempMedium temp;
    QVERIFY(QDir(temp.path()).mkdir("LEIAME.TXT"));
    const Medium& medium = temp.medium();
    QVERIFY(!medium.exists("LEIAME.TXT"));
    QVERIFY(!medium.exists("leiame.txt"));
    QVERIFY(throwsIoError([&] { medium.readLines("leiame.txt"); }, IoError::AccessDenied, "File access denied"));
    QVERIFY(throwsIoError([&] { medium.readPieces("leiame.txt", 16, 1, [](int, QByteArrayView) {}); },
                          IoError::AccessDenied, "File access denied"));
    QVERIFY(
        throwsIoError([&] { medium.writeLines("leiame.txt", {"x"}); }, IoError::AccessDenied, "File access denied"));
    // The refused write must not have removed the folder or put a file in its place.
    QVERIFY(QFileInfo(QDir(temp.path()).filePath("LEIAME.TXT")).isDir());
}

void TestMedium::directoryBesideFileInOtherCase()
{
#ifdef Q_OS_WIN
    QSKIP("Windows names ignore letter case: a folder and a file cannot share one name in two cases");
#endif
    TempMedium temp;
    // The folder has exactly the name asked for and the file only matches in the other case, so a
    // lookup that stops at the exact name would pick the wrong one.
    QVERIFY(QDir(temp.path()).mkdir("dados.cot"));
    temp.put("DADOS.COT", "velho\r\n");
    const Medium& medium = temp.medium();
    QVERIFY(medium.exists("dados.cot"));
    QCOMPARE(medium.readLines("dados.cot"), QStringList{"velho"});
    // Each pass goes over the whole file again, in pieces no longer than asked.
    QByteArrayList passes(2);
    // The seven bytes of "velho" and its line end take at least four pieces of two bytes per pass;
    // the pass number, 0 or 1, selects the buffer that collects them.
    medium.readPieces("dados.cot", 2, 2, [&](int pass, QByteArrayView piece) {
        QVERIFY(piece.size() <= 2);
        passes[pass].append(piece);
    });
    QCOMPARE(passes, (QByteArrayList{"velho\r\n", "velho\r\n"}));
    medium.writeLines("dados.cot", {"novo"});
    QCOMPARE(temp.bytes("DADOS.COT"), QByteArray("novo\r\n"));
    QCOMPARE(entries(temp.path()), (QStringList{"DADOS.COT", "dados.cot"}));
}

// Unlike exists(), which just answers false, reading and removing a name that is not there both
// throw; removing is not quietly accepted as already done.
void TestMedium::missingFile()
{
    TempMedium temp;
    const Medium& medium = temp.medium();
    QVERIFY(!medium.exists("regout.txt"));
    QVERIFY(throwsIoError([&] { medium.readAll("regout.txt"); }, IoError::FileNotFound, "File not found"));
    QVERIFY(throwsIoError([&] { medium.readPieces("regout.txt", 16, 1, [](int, QByteArrayView) {}); },
                          IoError::FileNotFound, "File not found"));
    QVERIFY(throwsIoError([&] { medium.remove("regout.txt"); }, IoError::FileNotFound, "File not found"));
}

void TestMedium::readRecord()
{
    TempMedium temp;
    const Medium& medium = temp.medium();
    // One byte short of the 176 asked for: the reader must refuse the record instead of returning
    // 175 bytes or padding it.
    temp.put("cliente.cot", QByteArray(175, 'x'));
    try {
        medium.readRecord("cliente.cot", 176);
        QFAIL("a short record was read");
    } catch (const IoError& error) {
        QCOMPARE(error.code(), IoError::ReadBeyondEnd);
        QCOMPARE(error.text(), QStringLiteral("Read beyond end of file"));
        // The box text is the error's text with a full stop added; errorTexts covers the case
        // where one is already there.
        QCOMPARE(error.boxText(), QStringLiteral("Read beyond end of file."));
    }
    // The file is now 180 bytes long, and the four after the record must be ignored by the read.
    temp.put("cliente.cot", QByteArray(176, 'a') + "tail");
    QCOMPARE(medium.readRecord("cliente.cot", 176), QByteArray(176, 'a'));
    // Writing a record replaces the whole file: 176 bytes remain, not 180, and the upper-case name
    // still reaches the lower-case file.
    medium.writeRecord("CLIENTE.COT", QByteArray(176, '\0'));
    QCOMPARE(temp.bytes("cliente.cot"), QByteArray(176, '\0'));
}

// Each row names the system call to fail, the errno it fails with and the IoError code that must
// come out. Together they cover a replacement from creating the new file to renaming it over the
// old one.
void TestMedium::failedReplaceKeepsOldFile_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");

    QTest::newRow("create, write-protected") << Call::Create << EROFS << IoError::AccessDenied;
    QTest::newRow("write, disk full") << Call::Write << ENOSPC << IoError::DiskFull;
    QTest::newRow("fsync, disk full") << Call::Fsync << ENOSPC << IoError::DiskFull;
    // EIO has no text of its own here and comes out as the plain number 31, which errorTexts_data
    // shows as "I/O error 31."
    QTest::newRow("close, medium removed") << Call::Close << EIO << 31;
    QTest::newRow("rename, access denied") << Call::Rename << EACCES << IoError::AccessDenied;
}

void TestMedium::failedReplaceKeepsOldFile()
{
    QFETCH(Call, call);
    QFETCH(int, error);
    QFETCH(int, code);
    TempMedium temp;
    const QByteArray old("1,Caneta,10.000,0.5000,Bic\r\n");
    temp.put("dados.cot", old);
    Medium& medium = temp.medium();
    const QString text = IoError(code).text();

    // The first call of this kind will fail. It is armed after the old file was put in place, so
    // the fault meets the replacement and not the setup.
    temp.faults().failNth(call, 1, error);
    QVERIFY(throwsIoError([&] { medium.writeLines("dados.cot", {"2,Papel,1.000,0.0000,"}); }, code, text));
    // Confirms that the injected fault was the one that struck, and not some other error with the
    // same code.
    QCOMPARE(temp.faults().failedAt(), std::optional<Call>(call));
    QCOMPARE(temp.bytes("dados.cot"), old);
    // The old file must be alone in the folder: the half-written new one has to be gone as well.
    QCOMPARE(entries(temp.path()), QStringList{"dados.cot"});

    // The same through a replacer that is written line by line and dropped by the error.
    temp.faults().failNth(call, 1, error);
    QVERIFY(throwsIoError(
        [&] {
            // When a later line throws, the replacer is destroyed as the exception leaves the
            // lambda, and that alone must clear away the unfinished file.
            auto file = medium.replace("dados.cot");
            file->writeLine("a");
            file->writeLine("b");
            file->commit();
        },
        code, text));
    QCOMPARE(temp.bytes("dados.cot"), old);
    QCOMPARE(entries(temp.path()), QStringList{"dados.cot"});
}

// A medium that takes only a few bytes per write still gets the whole file: every count is
// checked and the rest written again.
void TestMedium::shortWritesAreCompleted()
{
    TempMedium temp;
    temp.put("dados.cot", "velho\r\n");
    // No write takes more than 7 bytes, so a writer that ignored the returned count would lose the
    // rest of each buffer.
    temp.faults().limitWrites(7);
    // More than the writer buffers at once, so that it writes more than once.
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("%1,1,PRODUTO %1,UNIDADE,1.000,,0.0000").arg(i);
    temp.medium().writeLines("dados.cot", lines);
    QCOMPARE(temp.medium().readLines("dados.cot"), lines);
    // The shortest line is 37 bytes with its line end, so 3000 lines need more than 15000 writes
    // of 7 bytes. A count above 3000 proves that the limit was really in force.
    QVERIFY(temp.faults().count(Call::Write) > 3000);
    QCOMPARE(entries(temp.path()), QStringList{"dados.cot"});
}

// Once the new file has been renamed into place, a folder that cannot be synced is reported,
// except by file systems that have no such sync at all (EINVAL).
void TestMedium::folderSync_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("box");
    // An empty box text stands for no error at all: EINVAL must be swallowed.
    QTest::newRow("not supported") << EINVAL << QString();
    QTest::newRow("device error") << EIO << "I/O error 31.";
}

void TestMedium::folderSync()
{
    QFETCH(int, error);
    QFETCH(QString, box);
    TempMedium temp;
    temp.put("regcab.txt", "velho\r\n");
    temp.faults().failNth(Call::SyncFolder, 1, error);
    QCOMPARE(errorBoxOf([&] { temp.medium().writeLines("regcab.txt", {"novo"}); }), box);
    QCOMPARE(temp.faults().failedAt(), std::optional<Call>(Call::SyncFolder));
    // The new content is there in both rows, even when an error was reported, because the sync
    // comes after the rename and the old file is already replaced.
    QCOMPARE(temp.bytes("regcab.txt"), QByteArray("novo\r\n"));
    QCOMPARE(entries(temp.path()), QStringList{"regcab.txt"});
}

// A replaced file keeps the permissions it had; a new one gets rw-r--r--.
void TestMedium::replacedFileKeepsMode_data()
{
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<int>("newMode");
    QTest::newRow("private") << 0600 << 0600;
    QTest::newRow("group readable") << 0640 << 0640;
    // A read-only file can still be replaced, since renaming over it needs write permission on the
    // folder and not on the file.
    QTest::newRow("read-only for all") << 0444 << 0444;
    // A negative mode means that no file is created beforehand.
    QTest::newRow("no old file") << -1 << 0644;
}

void TestMedium::replacedFileKeepsMode()
{
    QFETCH(int, oldMode);
    QFETCH(int, newMode);
#ifdef Q_OS_WIN
    QSKIP("Windows files have no POSIX modes: a new file takes its folder's permissions");
#endif
    TempMedium temp;
    const QByteArray path = QFile::encodeName(QDir(temp.path()).filePath("regin.txt"));
    if (oldMode >= 0) {
        temp.put("regin.txt", "velho\r\n");
        // The mode is set with chmod because, unlike the mode given when a file is created, it is
        // not reduced by the umask.
        QCOMPARE(::chmod(path.constData(), mode_t(oldMode)), 0);
    }
    // The umask belongs to the whole process and differs between users. It is fixed at 022, which
    // clears the write bits of group and others, so that a new file can be expected at 0644, and
    // is put back right after the write.
    const mode_t umaskBefore = ::umask(022);
    temp.medium().writeLines("regin.txt", {"novo"});
    ::umask(umaskBefore);
    struct stat info;
    QCOMPARE(::stat(path.constData(), &info), 0);
    // The mask drops the file type bits from st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    QCOMPARE(int(info.st_mode & 07777), newMode);
    QCOMPARE(temp.bytes("regin.txt"), QByteArray("novo\r\n"));
}

// Replacing by rename would put a plain file where the link was, and writing through it would
// change a file outside the medium. All three ways of writing must therefore refuse a link.
void TestMedium::linkIsNotReplaced()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, and Wine cannot make a symbolic link");
#endif
    TempMedium temp;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("alvo.txt");
    writeFile(target, "original\r\n");
    QVERIFY(QFile::link(target, QDir(temp.path()).filePath("REGIN.TXT")));
    const Medium& medium = temp.medium();

    QVERIFY(throwsIoError([&] { medium.writeLines("regin.txt", {"x"}); }, IoError::AccessDenied, "File access denied"));
    QVERIFY(throwsIoError([&] { medium.writeRecord("REGIN.TXT", "y"); }, IoError::AccessDenied, "File access denied"));
    // This one goes past Medium with a full path, so the refusal must also hold in the function
    // that writes files atomically.
    QVERIFY(throwsIoError([&] { writeFileAtomically(QDir(temp.path()).filePath("REGIN.TXT"), "z"); },
                          IoError::AccessDenied, "File access denied"));
    QCOMPARE(readFile(target), QByteArray("original\r\n"));
    QVERIFY(QFileInfo(QDir(temp.path()).filePath("REGIN.TXT")).isSymLink());
    // Neither folder may hold a leftover temporary file after the three refusals.
    QCOMPARE(entries(temp.path()), QStringList{"REGIN.TXT"});
    QCOMPARE(entries(elsewhere.path()), QStringList{"alvo.txt"});
}

// Links are refused for writing only: here one is found by a name in the other case and read
// through to its target in another folder.
void TestMedium::readingThroughLink()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, and Wine cannot make a symbolic link");
#endif
    TempMedium temp;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("leiame");
    writeFile(target, "ajuda\r\n");
    QVERIFY(QFile::link(target, QDir(temp.path()).filePath("LEIAME.TXT")));
    QVERIFY(temp.medium().exists("leiame.txt"));
    QCOMPARE(temp.medium().readLines("leiame.txt"), QStringList{"ajuda"});
}

// exists() sees the file in the other case; reading and replacing must use that same file, not
// the link that points nowhere.
void TestMedium::danglingLinkBesideFileInOtherCase()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, and Wine cannot make a symbolic link");
#endif
    TempMedium temp;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("nada");
    // The link has exactly the name asked for but its target was never created; the real file,
    // added next, matches only in the other case.
    QVERIFY(QFile::link(target, QDir(temp.path()).filePath("regcab.txt")));
    temp.put("REGCAB.TXT", "linha\r\n");
    const Medium& medium = temp.medium();

    QVERIFY(medium.exists("regcab.txt"));
    QCOMPARE(medium.readLines("regcab.txt"), QStringList{"linha"});
    medium.writeLines("regcab.txt", {"nova"});
    QCOMPARE(temp.bytes("REGCAB.TXT"), QByteArray("nova\r\n"));
    QVERIFY(QFileInfo(QDir(temp.path()).filePath("regcab.txt")).isSymLink());
    // Had the write gone through the link, it would have created the missing target.
    QVERIFY(!QFile::exists(target));
}

// An old tmp.txt may be a second name (a hard link) of a file elsewhere: the probe takes the name
// away and never opens what it names.
void TestMedium::probeLeavesHardLinkedFileAlone()
{
    TempMedium temp;
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath("planilha.txt");
    const QByteArray content("conteúdo de outro programa\r\n");
    writeFile(outside, content);
    // The old entry is in upper case while the probe asks for tmp.txt, so it must also be found by
    // a name in another case.
    const QString probe = QDir(temp.path()).filePath("TMP.TXT");
#ifdef Q_OS_WIN
    QVERIFY(CreateHardLinkW(reinterpret_cast<const wchar_t*>(probe.utf16()),
                            reinterpret_cast<const wchar_t*>(outside.utf16()), nullptr));
#else
    QCOMPARE(::link(QFile::encodeName(outside).constData(), QFile::encodeName(probe).constData()), 0);
#endif

    QCOMPARE(temp.medium().probeWritable("tmp.txt"), Medium::Probe::Writable);
    // Opening the old entry for writing would have emptied or changed this file, since both names
    // lead to the same data.
    QCOMPARE(readFile(outside), content);
    QVERIFY(entries(temp.path()).isEmpty());

    // With no old entry, the probe is created as a new file and removed again.
    QCOMPARE(temp.faults().names(Call::Create), QStringList());
    // The first probe created nothing: being able to remove the old name was answer enough. Now
    // the folder is empty, and the probe has to create a file to find out.
    QCOMPARE(temp.medium().probeWritable("tmp.txt"), Medium::Probe::Writable);
    QCOMPARE(temp.faults().names(Call::Create), QStringList{"tmp.txt"});
    QVERIFY(entries(temp.path()).isEmpty());
    QCOMPARE(readFile(outside), content);
}

// Needs a file system of its own that can be switched to read-only; where none can be mounted, the
// test is skipped and does not fail.
void TestMedium::readOnlyMedium()
{
    ScratchMount mount(ScratchMount::Kind::Tmpfs, QStringLiteral("1m"));
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason() + QStringLiteral(": no read-only medium to test with")));
    // The file has to be written before the remount, as nothing can be created afterwards.
    writeFile(QDir(mount.path()).filePath("regcab.txt"), "linha\r\n");
    QVERIFY(mount.remountReadOnly());

    const Medium medium(mount.path());
    if (runningUnderWine()) {
        // Wine turns a read-only Linux file system into access denied, not into Windows' write
        // protection: the probe then answers as for a folder the user may not write to.
        QVERIFY(throwsIoError([&] { medium.probeWritable("tmp.txt"); }, IoError::AccessDenied, "File access denied"));
    } else {
        // Write protection is an answer of the probe, not an error: it is returned, whereas the
        // plain access denied above is thrown.
        QCOMPARE(medium.probeWritable("tmp.txt"), Medium::Probe::WriteProtected);
    }
    QCOMPARE(medium.readLines("REGCAB.TXT"), QStringList{"linha"});
    QVERIFY(
        throwsIoError([&] { medium.writeLines("regcab.txt", {"x"}); }, IoError::AccessDenied, "File access denied"));
    // Wine removes a file when its last handle closes and drops a failure there: on a read-only
    // Linux file system the file is reported removed and stays.
    if (!runningUnderWine())
        QVERIFY(throwsIoError([&] { medium.remove("regcab.txt"); }, IoError::AccessDenied, "File access denied"));
    // After the refused write and removal the old content is still there, and no temporary file
    // stands beside it.
    QCOMPARE(readFile(QDir(mount.path()).filePath("regcab.txt")), QByteArray("linha\r\n"));
    QCOMPARE(entries(mount.path()), QStringList{"regcab.txt"});
}

// Qt 6.4's QSaveFile loses the error of its last flush: on a full medium it replaced every file
// under 16 KB with an empty one and reported success.
void TestMedium::fullMedium_data()
{
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("lineCount");
    // Each line is 62 bytes with its end, so 3 lines make 186 bytes and 4000 make 248000, more
    // than the whole 64 KB medium. The small case can fail only because the medium has been filled
    // first.
    QTest::newRow("small file, small replacement") << 180 << 3;
    QTest::newRow("small file, large replacement") << 180 << 4000;
    QTest::newRow("large file, large replacement") << 20000 << 4000;
}

void TestMedium::fullMedium()
{
    QFETCH(int, oldSize);
    QFETCH(int, lineCount);
    ScratchMount mount(ScratchMount::Kind::Tmpfs, QStringLiteral("64k"));
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason() + QStringLiteral(": no full medium to test with")));
    // The old content is all "v" and the new lines all "n", so a partly overwritten file could not
    // pass for the old one.
    const QByteArray old(oldSize, 'v');
    writeFile(QDir(mount.path()).filePath("dados.cot"), old);
    // Takes up the space that is left; the check for more than zero makes sure that something was
    // really written.
    QVERIFY(mount.fill("enche") > 0);

    const Medium medium(mount.path());
    const QStringList lines(lineCount, QString(60, QLatin1Char('n')));
    QVERIFY(throwsIoError([&] { medium.writeLines("dados.cot", lines); }, IoError::DiskFull, "Disk full"));
    QCOMPARE(readFile(QDir(mount.path()).filePath("dados.cot")), old);
    QCOMPARE(entries(mount.path()), (QStringList{"dados.cot", "enche"}));

    // Written line by line, the error may come from a writeLine or only from commit(), once
    // buffered bytes go out. Both must end in the same error with the old file intact.
    QVERIFY(throwsIoError(
        [&] {
            auto file = medium.replace("dados.cot");
            for (const QString& line : lines)
                file->writeLine(line);
            file->commit();
        },
        IoError::DiskFull, "Disk full"));
    QCOMPARE(readFile(QDir(mount.path()).filePath("dados.cot")), old);
    QCOMPARE(entries(mount.path()), (QStringList{"dados.cot", "enche"}));

    // With room again the same medium takes the file.
    QVERIFY(QFile::remove(QDir(mount.path()).filePath("enche")));
    // The earlier failures must leave nothing behind in the medium object that would block a later
    // write.
    medium.writeLines("dados.cot", {"novo"});
    QCOMPARE(readFile(QDir(mount.path()).filePath("dados.cot")), QByteArray("novo\r\n"));
}

// A file is refused before it is read when it holds more than the limit; a file whose size is not
// known (a device, a pipe) is read up to one byte past the limit and refused there.
void TestMedium::readLimit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");

    // The first factor is a qint64 so that the product, 8589934592, is not computed in int, where
    // it would overflow.
    QTest::newRow("sparse 8 GB") << "sparse" << qint64(8) * 1024 * 1024 * 1024 << true;
    QTest::newRow("sparse, one byte over") << "sparse" << Medium::ReadLimit + 1 << true;
    // The limit itself is still accepted; the row above, one byte longer, is the smallest size
    // refused.
    QTest::newRow("sparse, at the limit") << "sparse" << Medium::ReadLimit << false;
    // The size is not used in this row: a device cannot be resized, and a refused read has no
    // length to compare.
    QTest::newRow("link to an endless device") << "zero" << qint64(-1) << true;
    QTest::newRow("pipe nobody writes to") << "fifo" << qint64(0) << false;
}

void TestMedium::readLimit()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    TempMedium temp;
    const QString path = QDir(temp.path()).filePath("REGDES.TXT");
    if (kind == "sparse") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing an empty file this way writes no data, so on file systems with sparse files even
        // the 8 GB row takes hardly any space.
        QVERIFY(file.resize(size));
    } else if (kind == "zero") {
#ifdef Q_OS_WIN
        QSKIP("Windows has no endless device among files");
#else
        QVERIFY(QFile::link("/dev/zero", path));
#endif
    } else {
#ifdef Q_OS_WIN
        QSKIP("Windows has no named pipe among files");
#else
        // Opening a pipe for reading normally waits until someone opens it for writing. With no
        // writer here, the read must come back with zero bytes and not hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#endif
    }

    QByteArray bytes;
    const QString box = errorBoxOf([&] { bytes = temp.medium().readAll("regdes.txt"); });
    if (refused) {
        // The message names the file as the caller asked for it, in lower case, not as it is
        // spelled on disk.
        QCOMPARE(box, QStringLiteral("O arquivo regdes.txt é grande demais (mais de 256 MB) e não foi lido."));
    } else {
        QCOMPARE(box, QString());
        QCOMPARE(bytes.size(), size);
    }
    // Every reader goes through the same limit.
    if (refused)
        QVERIFY_THROWS_EXCEPTION(CommandError, temp.medium().readLines("regdes.txt"));
    qint64 total = 0;
    const QString piecesBox = errorBoxOf([&] {
        // Only the lengths are added up, in pieces of up to 1 MB and a single pass, so the content
        // is not held in memory a second time.
        temp.medium().readPieces("regdes.txt", 1 << 20, 1, [&](int, QByteArrayView piece) { total += piece.size(); });
    });
    // Reading in pieces must give the same refusal as reading all at once, or the same silence.
    QCOMPARE(piecesBox, box);
    if (!refused)
        QCOMPARE(total, size);
}

// Only the record is read from a file that holds one: its length does not matter.
void TestMedium::recordOfHugeFile()
{
    TempMedium temp;
    QFile file(QDir(temp.path()).filePath("cliente.cot"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(176, 'c')), 176);
    // The file grows to 8 GB behind its first 176 bytes, a size readLimit shows to be refused when
    // the whole file is read.
    QVERIFY(file.resize(qint64(8) * 1024 * 1024 * 1024));
    // Closing hands QFile's buffered bytes to the system before Medium opens the file on its own.
    file.close();
    QCOMPARE(temp.medium().readRecord("cliente.cot", 176), QByteArray(176, 'c'));
}

void TestMedium::errorTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("access denied") << IoError(IoError::AccessDenied).text() << "File access denied.";
    QTest::newRow("read beyond end") << IoError(IoError::ReadBeyondEnd).text() << "Read beyond end of file.";
    QTest::newRow("disk full") << IoError(IoError::DiskFull).text() << "Disk full.";
    QTest::newRow("file not found") << IoError(IoError::FileNotFound).text() << "File not found.";
    // A code without a text of its own is shown by its number.
    QTest::newRow("number only") << IoError(21).text() << "I/O error 21.";
    // This text already ends in a full stop, so the box must show it unchanged.
    QTest::newRow("full stop not doubled") << QStringLiteral("Já termina.") << QStringLiteral("Já termina.");
    QTest::newRow("invalid integer") << CommandError::invalidInteger("x").text()
                                     << "''x'' is not a valid integer value.";
    QTest::newRow("list index") << CommandError::listIndexOutOfBounds(3).text() << "List index out of bounds (3).";
    QTest::newRow("no space") << IoError::fromErrno(ENOSPC).text() << "Disk full.";
    QTest::newRow("read-only file system") << IoError::fromErrno(EROFS).text() << "File access denied.";
    QTest::newRow("not found") << IoError::fromErrno(ENOENT).text() << "File not found.";
    // EIO is 5, the platform's code for access denied; it must not borrow that text.
    QTest::newRow("device error") << IoError::fromErrno(EIO).text() << "I/O error 31.";
}

void TestMedium::errorTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, boxText);
    // The error is built again from its text alone, so the full stop cannot depend on the code or
    // on the class that first made the text.
    QCOMPARE(CommandError(text).boxText(), boxText);
}

QTEST_GUILESS_MAIN(TestMedium)
#include "tst_medium.moc"
