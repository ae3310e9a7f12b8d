/*
 * Runs a script that fills a temporary folder with certificates and databases, then wraps the
 * tools that read them. The constructor does all the setup and sets m_ready as its last step, so
 * an early return leaves the fixture not ready, with the reason in m_why. becomeHome() then points
 * the process's environment into that folder, while pdfsig() and nicknames() work on whichever
 * database they are given.
 */
#include "SigningFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kToolMissing = 77;

} // namespace

SigningFixture::SigningFixture(Database database)
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return;
    }
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{m_dir.path()};
    if (database == Database::Locked)
        arguments.append(QStringLiteral("locked"));
    script.start(QStringLiteral(TESTS_DIR "/signing/make-test-certificates"), arguments);
    // This also fails at once when the script cannot be started. Neither case sets m_skip, so it
    // counts as a failure and not as a missing tool.
    if (!script.waitForFinished(120000)) {
        m_why = QStringLiteral("make-test-certificates did not finish: ") + script.errorString();
        return;
    }
    const QString output = QString::fromLocal8Bit(script.readAll());
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        // Only this exit code means a missing tool; with another one the tests should fail, not
        // skip.
        m_skip = script.exitCode() == kToolMissing;
        m_why = QStringLiteral("make-test-certificates failed: ") + output;
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdfsig")).isEmpty()) {
        m_skip = true;
        m_why = QStringLiteral("pdfsig (poppler-utils) is missing");
        return;
    }
    QDir().mkpath(runtimeFolder());
    // XDG_RUNTIME_DIR must be open to its owner alone, so the rights are set whatever the umask
    // left.
    QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_ready = true;
}

void SigningFixture::becomeHome() const
{
    // Child processes started after this inherit the three variables.
    qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder()));
    qputenv("SOFTHSM2_CONF", QFile::encodeName(path(QStringLiteral("softhsm2.conf"))));
}

QString SigningFixture::pdfsig(const QString& database, const QString& file, bool* ran)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("pdfsig"), {QStringLiteral("-nssdir"), database, file});
    // Tells only that pdfsig started and ended within a minute. Its exit code is not looked at, so
    // a caller has to judge the printed text, which includes the error output.
    const bool finished = process.waitForFinished(60000);
    if (ran)
        *ran = finished;
    return QString::fromLocal8Bit(process.readAll());
}

QStringList SigningFixture::nicknames(const QString& database)
{
    QProcess process;
    process.start(QStringLiteral("certutil"),
                  {QStringLiteral("-L"), QStringLiteral("-d"), QStringLiteral("sql:") + database});
    process.waitForFinished(60000);
    QStringList names;
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Two heading lines and a blank one, then the nickname and the trust flags of each.
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Two or more spaces end the nickname, so one with single spaces stays whole: "Test User
        // u,u,u" gives "Test User".
        if (!line.isEmpty())
            names.append(line.section(QRegularExpression(QStringLiteral("\\s{2,}")), 0, 0));
    }
    return names;
}
