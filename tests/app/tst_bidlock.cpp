#include "app/BidLock.h"
#include "app/StartupCheck.h"
#include "support/ReadOnlyMount.h"
#include "support/ScriptedPrompter.h"
#include "support/TempMedium.h"
#include "support/Wine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

const QString kHeader =
    QStringLiteral("\"CIDADE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\",\"11222333000181\"");

// Every entry's name, bytes and change time, and the folder's own change time: a program that
// probes the medium or writes anything changes one of them.
QStringList snapshot(const QString& folder)
{
    QStringList result;
    const auto stamp = [](const QString& path) {
#ifdef Q_OS_WIN
        // No lstat on Windows; its times in milliseconds.
        const QFileInfo info(path);
        if (!info.exists())
            return QStringLiteral("gone");
        return QString::number(info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch());
#else
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return QStringLiteral("gone");
        return QStringLiteral("%1.%2").arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
#endif
    };
    result << stamp(folder);
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile file(dir.filePath(name));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        result << name + ' ' + stamp(file.fileName()) + ' ' + QString::number(qHash(bytes));
    }
    return result;
}

// The program itself on a bid folder with a registered supplier, offscreen, as a process of its own.
class Program
{
public:
    explicit Program(const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", m_home.path());
        env.insert("HOME", m_home.path());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef COTACAO_PROGRAM
        m_process.start(QStringLiteral(COTACAO_PROGRAM), {folder});
#endif
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess& process()
    {
        return m_process;
    }
    qint64 pid() const
    {
        return m_process.processId();
    }
#ifndef Q_OS_WIN
    void signal(int number)
    {
        ::kill(pid_t(m_process.processId()), number);
    }
#endif

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// The computer's name as Qt's lock file records it: on Windows the name Windows gives the
// computer (its NetBIOS name, in capitals), not the host name.
QString computerName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

void layDownBid(const TempMedium& medium)
{
    medium.copyFrom(EXAMPLES_DIR "/medium");
    medium.putLines("regcab.txt", {kHeader});
}

// Started and past the lock: its window built, with cliente.cot written from the header.
bool startedOn(Program& program, const TempMedium& medium)
{
    if (!program.process().waitForStarted())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!(medium.has(BidLock::FileName) && medium.has("cliente.cot")) && timer.elapsed() < 30000)
        QTest::qWait(20);
    // The signal handlers are installed just after the window is built.
    QTest::qWait(500);
    return medium.has(BidLock::FileName) && program.process().state() == QProcess::Running;
}

} // namespace

class TestBidLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondCopyIsTurnedAway();
    void lockGoesWithTheProgram_data();
    void lockGoesWithTheProgram();
    void staleLockAfterKill();
    void readOnlyMediumRunsWithoutLock();
    void startRemovesLeftTemporaries();
};

void TestBidLock::init()
{
#ifndef COTACAO_PROGRAM
    QSKIP("the program is not built here (WITH_GUI off)");
#endif
}

void TestBidLock::secondCopyIsTurnedAway()
{
    TempMedium medium;
    layDownBid(medium);
    Program first(medium.path());
    QVERIFY(startedOn(first, medium));
    const QStringList before = snapshot(medium.path());

    // A second program: it must end at the message without probing or writing anything.
    Program second(medium.path());
    QVERIFY(second.process().waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(snapshot(medium.path()), before);

    // What it says, from the same start-up step in this process.
    const BidLock lock(medium.path());
    QCOMPARE(lock.state(), BidLock::State::HeldElsewhere);
    ScriptedPrompter prompter;
    prompter.expect(MessageKind::Error, QStringLiteral("Esta licitação já está aberta em outra janela do programa "
                                                       "(computador %1, processo %2).")
                                            .arg(computerName())
                                            .arg(first.pid()));
    QVERIFY(!takeBidFolder(lock, medium.medium(), prompter));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QCOMPARE(snapshot(medium.path()), before);
}

void TestBidLock::lockGoesWithTheProgram_data()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no termination signals: it ends a session through the session manager");
#else
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
}

void TestBidLock::lockGoesWithTheProgram()
{
#ifndef Q_OS_WIN
    QFETCH(int, signalNumber);
    TempMedium medium;
    layDownBid(medium);
    Program program(medium.path());
    QVERIFY(startedOn(program, medium));
    program.signal(signalNumber);
    QVERIFY(program.process().waitForFinished(30000));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY(!medium.has(BidLock::FileName));
    QCOMPARE(BidLock(medium.path()).state(), BidLock::State::Held);
#endif
}

void TestBidLock::staleLockAfterKill()
{
    TempMedium medium;
    layDownBid(medium);
    Program program(medium.path());
    QVERIFY(startedOn(program, medium));
#ifdef Q_OS_WIN
    // TerminateProcess: no handler of the program runs, as none runs on SIGKILL.
    program.process().kill();
#else
    program.signal(SIGKILL);
#endif
    QVERIFY(program.process().waitForFinished());
    QVERIFY(medium.has(BidLock::FileName));

    {
        const BidLock lock(medium.path());
        QCOMPARE(lock.state(), BidLock::State::Held);
        ScriptedPrompter prompter;
        QVERIFY(takeBidFolder(lock, medium.medium(), prompter));
        QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    }
    QVERIFY(!medium.has(BidLock::FileName));
}

void TestBidLock::readOnlyMediumRunsWithoutLock()
{
    TempMedium medium;
    layDownBid(medium);
    ReadOnlyMount mount(medium.path());
    if (!mount.ok())
        QSKIP("this machine does not allow a read-only bind mount (needs root)");
    const BidLock lock(medium.path());
    QCOMPARE(lock.state(), BidLock::State::Unavailable);
    ScriptedPrompter prompter;
    QVERIFY(takeBidFolder(lock, medium.medium(), prompter));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QVERIFY(!medium.has(BidLock::FileName));
}

void TestBidLock::startRemovesLeftTemporaries()
{
    TempMedium medium;
    layDownBid(medium);
    // Just written: at the start no other copy can be saving, whatever the age.
    medium.put("~cot0001.tmp", "left by a power loss");
    medium.put("~cot0002.tmp", "");
    medium.put("~cot0003.txt", "not ours");
    const BidLock lock(medium.path());
    QCOMPARE(lock.state(), BidLock::State::Held);
    ScriptedPrompter prompter;
    QVERIFY(takeBidFolder(lock, medium.medium(), prompter));
    QVERIFY(mediumIsUsable(medium.medium(), prompter));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QVERIFY(!medium.has("~cot0001.tmp"));
    QVERIFY(!medium.has("~cot0002.tmp"));
    QVERIFY(medium.has("~cot0003.txt"));
    QVERIFY(medium.has(BidLock::FileName));
    // A second lock in this same live process is another copy's.
    QCOMPARE(BidLock(medium.path()).state(), BidLock::State::HeldElsewhere);
}

QTEST_GUILESS_MAIN(TestBidLock)
#include "tst_bidlock.moc"
