#include "common/CommandError.h"
#include "common/Medium.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs the call and returns the IoError it throws; fails the test when it throws nothing.
template <typename Call> bool throwsIoError(Call call, int code, const QString& text)
{
    try {
        call();
    } catch (const IoError& error) {
        if (error.code() == code && error.text() == text)
            return true;
        qWarning("IoError %d \"%s\"", error.code(), qPrintable(error.text()));
        return false;
    }
    qWarning("no IoError thrown");
    return false;
}

// A tmpfs mounted on a folder of its own, unmounted again when it goes out of scope.
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString& options)
    {
        m_mounted = m_dir.isValid() && QProcess::execute(QStringLiteral("mount"),
                                                         {"-t", "tmpfs", "-o", options, "tmpfs", m_dir.path()}) == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    bool remountReadOnly() const
    {
        return QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", m_dir.path()}) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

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
    void linkIsNotReplaced();
    void readingThroughLink();
    void danglingLinkBesideFileInOtherCase();
    void probeTruncatesAndDeletes();
    void readOnlyMedium();
    void fullMedium();
    void errorTexts_data();
    void errorTexts();
};

void TestMedium::namesMatchInAnyCase()
{
    TempMedium temp;
    temp.putLines("REGCAB.TXT", {"antes"});
    const Medium& medium = temp.medium();
    QVERIFY(medium.exists("regcab.txt"));
    QCOMPARE(medium.readLines("regcab.txt"), QStringList{"antes"});

    medium.writeLines("regcab.txt", {"depois", QStringLiteral("Licitação")});
    QCOMPARE(entries(temp.path()), QStringList{"REGCAB.TXT"});
    QCOMPARE(temp.bytes("REGCAB.TXT"), QByteArray("depois\r\nLicita\xe7\xe3o\r\n"));

    medium.remove("Regcab.Txt");
    QVERIFY(entries(temp.path()).isEmpty());
}

void TestMedium::directoryIsNoFile()
{
    TempMedium temp;
    QVERIFY(QDir(temp.path()).mkdir("LEIAME.TXT"));
    const Medium& medium = temp.medium();
    QVERIFY(!medium.exists("LEIAME.TXT"));
    QVERIFY(!medium.exists("leiame.txt"));
    QVERIFY(throwsIoError([&] { medium.readLines("leiame.txt"); }, IoError::AccessDenied, "File access denied"));
    QVERIFY(
        throwsIoError([&] { medium.writeLines("leiame.txt", {"x"}); }, IoError::AccessDenied, "File access denied"));
    QVERIFY(QFileInfo(QDir(temp.path()).filePath("LEIAME.TXT")).isDir());
}

void TestMedium::directoryBesideFileInOtherCase()
{
    TempMedium temp;
    QVERIFY(QDir(temp.path()).mkdir("dados.cot"));
    temp.put("DADOS.COT", "velho\r\n");
    const Medium& medium = temp.medium();
    QVERIFY(medium.exists("dados.cot"));
    QCOMPARE(medium.readLines("dados.cot"), QStringList{"velho"});
    medium.writeLines("dados.cot", {"novo"});
    QCOMPARE(temp.bytes("DADOS.COT"), QByteArray("novo\r\n"));
    QCOMPARE(entries(temp.path()), (QStringList{"DADOS.COT", "dados.cot"}));
}

void TestMedium::missingFile()
{
    TempMedium temp;
    const Medium& medium = temp.medium();
    QVERIFY(!medium.exists("regout.txt"));
    QVERIFY(throwsIoError([&] { medium.readAll("regout.txt"); }, IoError::FileNotFound, "File not found"));
    QVERIFY(throwsIoError([&] { medium.remove("regout.txt"); }, IoError::FileNotFound, "File not found"));
}

void TestMedium::readRecord()
{
    TempMedium temp;
    const Medium& medium = temp.medium();
    temp.put("cliente.cot", QByteArray(175, 'x'));
    try {
        medium.readRecord("cliente.cot", 176);
        QFAIL("a short record was read");
    } catch (const IoError& error) {
        QCOMPARE(error.code(), IoError::ReadBeyondEnd);
        QCOMPARE(error.text(), QStringLiteral("Read beyond end of file"));
        QCOMPARE(error.boxText(), QStringLiteral("Read beyond end of file."));
    }
    temp.put("cliente.cot", QByteArray(176, 'a') + "tail");
    QCOMPARE(medium.readRecord("cliente.cot", 176), QByteArray(176, 'a'));
    medium.writeRecord("CLIENTE.COT", QByteArray(176, '\0'));
    QCOMPARE(temp.bytes("cliente.cot"), QByteArray(176, '\0'));
}

void TestMedium::failedReplaceKeepsOldFile_data()
{
    QTest::addColumn<FileOp>("failingOp");
    QTest::newRow("open") << FileOp::OpenWrite;
    QTest::newRow("write") << FileOp::Write;
    QTest::newRow("commit") << FileOp::Commit;
}

void TestMedium::failedReplaceKeepsOldFile()
{
    QFETCH(FileOp, failingOp);
    TempMedium temp;
    const QByteArray old("1,Caneta,10.000,0.5000,Bic\r\n");
    temp.put("dados.cot", old);
    Medium& medium = temp.medium();
    QStringList seen;
    medium.setFaultHook([&](FileOp op, const QString& name) {
        seen << name;
        if (op == failingOp)
            throw IoError(IoError::DiskFull);
    });

    QVERIFY(throwsIoError([&] { medium.writeLines("dados.cot", {"2,Papel,1.000,0.0000,"}); }, IoError::DiskFull,
                          "Disk full"));
    QCOMPARE(temp.bytes("dados.cot"), old);
    QCOMPARE(entries(temp.path()), QStringList{"dados.cot"});
    QVERIFY(seen.contains("dados.cot"));

    // The same through a replacer that is written line by line and dropped by the error.
    QVERIFY(throwsIoError(
        [&] {
            auto file = medium.replace("dados.cot");
            file->writeLine("a");
            file->writeLine("b");
            file->commit();
        },
        IoError::DiskFull, "Disk full"));
    QCOMPARE(temp.bytes("dados.cot"), old);
    QCOMPARE(entries(temp.path()), QStringList{"dados.cot"});
}

void TestMedium::linkIsNotReplaced()
{
    TempMedium temp;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("alvo.txt");
    writeFile(target, "original\r\n");
    QVERIFY(QFile::link(target, QDir(temp.path()).filePath("REGIN.TXT")));
    const Medium& medium = temp.medium();

    QVERIFY(throwsIoError([&] { medium.writeLines("regin.txt", {"x"}); }, IoError::AccessDenied, "File access denied"));
    QVERIFY(throwsIoError([&] { medium.writeRecord("REGIN.TXT", "y"); }, IoError::AccessDenied, "File access denied"));
    QCOMPARE(readFile(target), QByteArray("original\r\n"));
    QVERIFY(QFileInfo(QDir(temp.path()).filePath("REGIN.TXT")).isSymLink());
    QCOMPARE(entries(temp.path()), QStringList{"REGIN.TXT"});
    QCOMPARE(entries(elsewhere.path()), QStringList{"alvo.txt"});
}

void TestMedium::readingThroughLink()
{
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
    TempMedium temp;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("nada");
    QVERIFY(QFile::link(target, QDir(temp.path()).filePath("regcab.txt")));
    temp.put("REGCAB.TXT", "linha\r\n");
    const Medium& medium = temp.medium();

    QVERIFY(medium.exists("regcab.txt"));
    QCOMPARE(medium.readLines("regcab.txt"), QStringList{"linha"});
    medium.writeLines("regcab.txt", {"nova"});
    QCOMPARE(temp.bytes("REGCAB.TXT"), QByteArray("nova\r\n"));
    QVERIFY(QFileInfo(QDir(temp.path()).filePath("regcab.txt")).isSymLink());
    QVERIFY(!QFile::exists(target));
}

void TestMedium::probeTruncatesAndDeletes()
{
    TempMedium temp;
    temp.put("TMP.TXT", "conteúdo antigo");
    // A second name for the same file shows what the probe did to it before deleting it.
    const QString witness = QDir(temp.path()).filePath("witness");
    QVERIFY(::link(QFile::encodeName(QDir(temp.path()).filePath("TMP.TXT")).constData(),
                   QFile::encodeName(witness).constData()) == 0);

    QCOMPARE(temp.medium().probeWritable("tmp.txt"), Medium::Probe::Writable);
    QCOMPARE(entries(temp.path()), QStringList{"witness"});
    QCOMPARE(readFile(witness), QByteArray());

    QCOMPARE(temp.medium().probeWritable("tmp.txt"), Medium::Probe::Writable);
    QCOMPARE(entries(temp.path()), QStringList{"witness"});
}

void TestMedium::readOnlyMedium()
{
    TmpfsMount mount(QStringLiteral("size=1m"));
    if (!mount.mounted())
        QSKIP("mounting a tmpfs is not permitted here (needs root): no read-only medium to test with");
    writeFile(QDir(mount.path()).filePath("regcab.txt"), "linha\r\n");
    QVERIFY(mount.remountReadOnly());

    const Medium medium(mount.path());
    QCOMPARE(medium.probeWritable("tmp.txt"), Medium::Probe::WriteProtected);
    QCOMPARE(medium.readLines("REGCAB.TXT"), QStringList{"linha"});
    QVERIFY(
        throwsIoError([&] { medium.writeLines("regcab.txt", {"x"}); }, IoError::AccessDenied, "File access denied"));
    QVERIFY(throwsIoError([&] { medium.remove("regcab.txt"); }, IoError::AccessDenied, "File access denied"));
    QCOMPARE(readFile(QDir(mount.path()).filePath("regcab.txt")), QByteArray("linha\r\n"));
    QCOMPARE(entries(mount.path()), QStringList{"regcab.txt"});
}

void TestMedium::fullMedium()
{
    TmpfsMount mount(QStringLiteral("size=64k"));
    if (!mount.mounted())
        QSKIP("mounting a tmpfs is not permitted here (needs root): no full medium to test with");
    const QByteArray old(20000, 'v');
    writeFile(QDir(mount.path()).filePath("dados.cot"), old);

    const Medium medium(mount.path());
    const QStringList lines(4000, QString(60, QLatin1Char('n')));
    QVERIFY(throwsIoError([&] { medium.writeLines("dados.cot", lines); }, IoError::DiskFull, "Disk full"));
    QCOMPARE(readFile(QDir(mount.path()).filePath("dados.cot")), old);
    QCOMPARE(entries(mount.path()), QStringList{"dados.cot"});

    QVERIFY(throwsIoError(
        [&] {
            auto file = medium.replace("dados.cot");
            for (const QString& line : lines)
                file->writeLine(line);
            file->commit();
        },
        IoError::DiskFull, "Disk full"));
    QCOMPARE(readFile(QDir(mount.path()).filePath("dados.cot")), old);
    QCOMPARE(entries(mount.path()), QStringList{"dados.cot"});
}

void TestMedium::errorTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("access denied") << IoError(IoError::AccessDenied).text() << "File access denied.";
    QTest::newRow("read beyond end") << IoError(IoError::ReadBeyondEnd).text() << "Read beyond end of file.";
    QTest::newRow("disk full") << IoError(IoError::DiskFull).text() << "Disk full.";
    QTest::newRow("file not found") << IoError(IoError::FileNotFound).text() << "File not found.";
    QTest::newRow("number only") << IoError(21).text() << "I/O error 21.";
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
    QCOMPARE(CommandError(text).boxText(), boxText);
}

QTEST_GUILESS_MAIN(TestMedium)
#include "tst_medium.moc"
