// A user's database protected by a password (NSS opens one database per process, hence a program of
// its own): its certificates are listed before the password is given, the password is asked for,
// a wrong one refused, and the database is locked again once the signing is over.
#include "support/ErrorBox.h"
#include "support/ScriptedPrompter.h"
#include "support/SigningFixture.h"
#include "reports/RecordedReport.h"
#include "signing/CertificateStore.h"
#include "signing/Secret.h"
#include "signing/SignedReport.h"
#include "signing/Signer.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

SigningCertificate ecnpj()
{
    for (const SigningCertificate& certificate : CertificateStore::signingCertificates()) {
        if (certificate.nickname == QLatin1String("e-CNPJ Empresa Teste"))
            return certificate;
    }
    return SigningCertificate();
}

std::unique_ptr<Signer> signWith(const QString& password, Prompter& prompter)
{
    QString typed = password;
    Secret secret(typed);
    return prepareSigner(ecnpj(), secret, QStringLiteral("11222333000181"), QDateTime::currentDateTimeUtc(), prompter);
}

} // namespace

class TestLockedDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordUnlocksAndIsForgotten();

private:
    SigningFixture m_fixture{SigningFixture::Database::Locked};
};

void TestLockedDatabase::initTestCase()
{
    if (!m_fixture.isReady()) {
        if (m_fixture.skip())
            QSKIP(qPrintable(m_fixture.why()));
        QFAIL(qPrintable(m_fixture.why()));
    }
    m_fixture.becomeHome();
    QCOMPARE(CertificateStore::open(), QString());
}

void TestLockedDatabase::passwordUnlocksAndIsForgotten()
{
    const SigningCertificate listed = ecnpj();
    QCOMPARE(listed.holder, QStringLiteral("EMPRESA TESTE LTDA"));
    QVERIFY(listed.needsPassword);

    ScriptedPrompter wrong;
    wrong.expect(MessageKind::Error, QStringLiteral("Senha incorreta."));
    QVERIFY(!signWith(QString(), wrong));
    QVERIFY2(wrong.done(), qPrintable(wrong.report()));

    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("proposta-assinada.pdf"));
    ScriptedPrompter prompter;
    {
        const std::unique_ptr<Signer> signer = signWith(SigningFixture::databasePassword(), prompter);
        QVERIFY2(signer, qPrintable(prompter.report()));
        RecordedReport report;
        report.pages.append(RecordedPage{{{QStringLiteral("PROPOSTA"), QStringLiteral("Arial"), 14, 2.0, 3.0}}});
        QCOMPARE(errorBoxOf([&] {
                     saveSignedReport(report, QStringLiteral("Proposta"), signer->certificate(), {}, {}, path,
                                      QDateTime::currentDateTime());
                 }),
                 QString());
    }
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    const QString verified = SigningFixture::pdfsig(m_fixture.trustDatabase(), path);
    QVERIFY2(verified.contains(QStringLiteral("Signature is Valid.")), qPrintable(verified));
    // The signing over, the key is behind its password again.
    QVERIFY(ecnpj().needsPassword);
}

QTEST_MAIN(TestLockedDatabase)
#include "tst_lockeddatabase.moc"
