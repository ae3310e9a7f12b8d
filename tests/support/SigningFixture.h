#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The test authority, certificates and NSS databases of tests/signing/make-test-certificates,
// made afresh in a temporary folder. NSS opens one database per process: call becomeHome() before
// anything opens it, so the program finds the fixture's database as the user's ~/.pki/nssdb.
class SigningFixture
{
public:
    enum class Database
    {
        WithoutPassword,
        // The user's database is protected by databasePassword().
        Locked,
    };
    explicit SigningFixture(Database database = Database::WithoutPassword);

    // False when the fixture could not be made; `skip()` tells whether a tool is missing (then
    // the tests skip) and `why()` says what happened.
    bool isReady() const { return m_ready; }
    bool skip() const { return m_skip; }
    QString why() const { return m_why; }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString userDatabase() const { return path(QStringLiteral("home/.pki/nssdb")); }
    // A verifier's database that knows nothing of the test authority.
    QString verifierDatabase() const { return path(QStringLiteral("verifier")); }
    // A verifier's database in which the test authority is trusted.
    QString trustDatabase() const { return path(QStringLiteral("trust")); }
    // Where certificate files' temporary databases go while the program runs.
    QString runtimeFolder() const { return path(QStringLiteral("run")); }
    // The password of every .p12 file and the PIN of the SoftHSM token.
    static QString filePassword() { return QStringLiteral("senha-de-teste"); }
    static QString tokenPin() { return QStringLiteral("4321"); }
    static QString databasePassword() { return QStringLiteral("senha-do-banco"); }

    // HOME, XDG_RUNTIME_DIR and SOFTHSM2_CONF point into the fixture from here on.
    void becomeHome() const;

    // What `pdfsig -nssdir DATABASE FILE` prints; `ran` is false when pdfsig could not run.
    static QString pdfsig(const QString& database, const QString& file, bool* ran = nullptr);
    // The nicknames `certutil -L` lists in the database.
    static QStringList nicknames(const QString& database);

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
    bool m_skip = false;
    QString m_why;
};
