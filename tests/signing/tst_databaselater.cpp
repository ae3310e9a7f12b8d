// The user's certificate database made while the program runs: the preview asks again each time it
// opens, and signing is offered once the database is there.
#include "signing/CertificateStore.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestDatabaseLater : public QObject
{
    Q_OBJECT

private slots:
    void foundOnceMade();
};

void TestDatabaseLater::foundOnceMade()
{
    if (QStandardPaths::findExecutable(QStringLiteral("certutil")).isEmpty())
        QSKIP("certutil (libnss3-tools) is not installed");
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral(".pki/nssdb"));

    const QString before = CertificateStore::open(folder);
    QVERIFY2(before.startsWith(QStringLiteral("Não há banco de certificados em ")), qPrintable(before));
    QCOMPARE(CertificateStore::open(folder), before);

    QVERIFY(QDir().mkpath(folder));
    QProcess certutil;
    certutil.start(QStringLiteral("certutil"), {QStringLiteral("-N"), QStringLiteral("--empty-password"),
                                                QStringLiteral("-d"), QStringLiteral("sql:") + folder});
    QVERIFY(certutil.waitForFinished(30000));
    QCOMPARE(certutil.exitCode(), 0);

    QCOMPARE(CertificateStore::open(folder), QString());
    QVERIFY(CertificateStore::signingCertificates().isEmpty());
}

QTEST_GUILESS_MAIN(TestDatabaseLater)
#include "tst_databaselater.moc"
