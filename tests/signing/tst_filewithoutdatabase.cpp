// A supplier with no certificate database of their own signs from a certificate file: the preview
// still offers signing, and the file's signature checks out. NSS opens once per process, hence a
// program of its own.
#include "support/ScriptedPrompter.h"
#include "support/SigningFixture.h"
#include "reports/RecordedReport.h"
#include "signing/CertificateStore.h"
#include "signing/Secret.h"
#include "signing/SignedReport.h"
#include "signing/Signer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestFileWithoutDatabase : public QObject
{
    Q_OBJECT

private slots:
    void signsFromTheFile();
};

void TestFileWithoutDatabase::signsFromTheFile()
{
    // The checks follow a fixed order: a fixture that could not be set up ends the test first, as
    // a skip or as a failure with its reason, before the home folder is changed.
    SigningFixture fixture;
    if (!fixture.isReady()) {
        if (fixture.skip())
            QSKIP(qPrintable(fixture.why()));
        QFAIL(qPrintable(fixture.why()));
    }
    fixture.becomeHome();
    // Done after becomeHome() and before the first open(), so that the store looks for a folder
    // that is no longer there.
    QVERIFY(QDir(fixture.userDatabase()).removeRecursively());

    const QString missing = CertificateStore::open();
    QVERIFY2(missing.startsWith(QStringLiteral("Não há banco de certificados em ")), qPrintable(missing));
    // Both calls answer with a text, and an empty one means nothing stands in the way: the
    // database is missing, yet signing from a file stays possible.
    QCOMPARE(CertificateStore::fileSigningUnavailable(), QString());

    ScriptedPrompter prompter;
    QString typed = SigningFixture::filePassword();
    Secret password(typed);
    const std::unique_ptr<Signer> signer =
        prepareFileSigner(fixture.path(QStringLiteral("arquivo.p12")), password, QStringLiteral("11.222.333/0001-81"),
                          QDateTime::currentDateTimeUtc(), prompter);
    QVERIFY2(signer, qPrintable(prompter.report()));

    RecordedReport report;
    RecordedPage page;
    page.items.append({QStringLiteral("Proposta"), QStringLiteral("Arial"), 12, 2.0, 3.0});
    report.pages.append(page);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("proposta.pdf"));
    saveSignedReport(report, QStringLiteral("Proposta"), signer->certificate(),
                     QStringLiteral("Proposta de preços — processo 1/2026"), QString(), target,
                     QDateTime::currentDateTime());
    // pdfsig reads the finished file with the fixture's trust database, not the folder removed
    // above. Only the validity of the signature is looked at here, not whether the certificate is
    // trusted.
    const QString checked = SigningFixture::pdfsig(fixture.trustDatabase(), target);
    QVERIFY2(checked.contains(QStringLiteral("Signature is Valid.")), qPrintable(checked));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

QTEST_MAIN(TestFileWithoutDatabase)
#include "tst_filewithoutdatabase.moc"
