// Signing with NSS and poppler against the fixture's databases, checked by pdfsig on the other
// side: the certificates listed, keys unlocked or refused, the signed file valid and trusted, a
// changed byte caught, the box placed clear of the text, and failures leaving an older file be.
#include "support/ErrorBox.h"
#include "support/FaultyCalls.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"
#include "support/SigningFixture.h"
#include "reports/PdfOutput.h"
#include "reports/RecordedReport.h"
#include "signing/CertificateStore.h"
#include "signing/PdfSigning.h"
#include "signing/Secret.h"
#include "signing/SignedReport.h"
#include "signing/Signer.h"
#include "signing/SigningTexts.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kRegistered = QStringLiteral("11.222.333/0001-81");
const QString kValid = QStringLiteral("Signature is Valid.");
const QString kTrusted = QStringLiteral("Certificate is Trusted.");

// With fillLastPage, the last page also gets rows of 60 letters, starting at y = 1.0 and going
// down 0.45 at a time while y is below 29.7. That makes 64 rows, the last at 29.35, so no free
// strip is left for a signature box.
RecordedReport sampleReport(int pages, bool fillLastPage = false)
{
    RecordedReport report;
    for (int n = 1; n <= pages; ++n) {
        RecordedPage page;
        page.items.append({QStringLiteral("PROPOSTA %1").arg(n), QStringLiteral("Arial"), 14, 2.0, 3.0});
        // A total where a signature box would go first: bottom right.
        page.items.append(
            {QStringLiteral("Valor total da proposta: R$ 1.234,56"), QStringLiteral("Arial"), 12, 10.0, 27.8});
        if (fillLastPage && n == pages) {
            for (double y = 1.0; y < 29.7; y += 0.45)
                page.items.append({QString(60, QLatin1Char('X')), QStringLiteral("Arial"), 10, 0.3, y});
        }
        report.pages.append(page);
    }
    return report;
}

// Reads the list from the store again at each call, so the database must already be open. An
// unknown nickname gives a default certificate instead of failing here; a certificate on the card
// is found only with its token prefix, as in "Cartao Teste:e-CNPJ no cartao".
SigningCertificate listed(const QString& nickname)
{
    const QList<SigningCertificate> all = CertificateStore::signingCertificates();
    for (const SigningCertificate& certificate : all) {
        if (certificate.nickname == nickname)
            return certificate;
    }
    return SigningCertificate();
}

// The source is either a file name ending in .p12, looked up in the fixture's folder, or a
// nickname from the open database. Both ways pass the same registered CNPJ and the current time,
// so the tests can run the same expectations over either. The result is null when signing was
// refused.
std::unique_ptr<Signer> signerFor(const QString& source, const QString& password, Prompter& prompter,
                                  const SigningFixture& fixture)
{
    QString typed = password;
    Secret secret(typed);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (source.endsWith(QStringLiteral(".p12")))
        return prepareFileSigner(fixture.path(source), secret, kRegistered, now, prompter);
    return prepareSigner(listed(source), secret, kRegistered, now, prompter);
}

// Hidden files are asked for by name because QDir leaves them out by default. The tests want this
// list empty after a successful save as well as after a failed one.
QStringList temporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("~cot*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Qt Test runs these slots in the order declared, after initTestCase(), and calls each _data slot
// to fill the rows of the slot it is named after. NSS stays open from initTestCase() on, so the
// slots work on the same databases and must not leave them changed.
class TestPdfSigning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheCertificatesThatCanSign();
    void signedFileIsValidAndTrusted_data();
    void signedFileIsValidAndTrusted();
    void wrongPasswordIsRefused_data();
    void wrongPasswordIsRefused();
    void refusedBeforeThePassword_data();
    void refusedBeforeThePassword();
    void otherHolderIsAsked_data();
    void otherHolderIsAsked();
    void boxCoversNoText_data();
    void boxCoversNoText();
    void failureKeepsTheOlderFile();
    void unconfirmedSignatureIsNotSaved();

private:
    // The fixture and the output folder last for the whole run. Files in m_out therefore need
    // names that do not collide: signedFileIsValidAndTrusted() puts the row's tag in the name,
    // while the two rows of boxCoversNoText() write over the same caixa.pdf.
    SigningFixture m_fixture;
    QTemporaryDir m_out;
};

// A skip or failure here keeps Qt Test from running the other slots, which all rely on the open
// database. becomeHome() has to come before the store is asked for its folder, and the comparison
// of the two folders makes sure that the fixture's database is the one opened.
void TestPdfSigning::initTestCase()
{
    if (!m_fixture.isReady()) {
        if (m_fixture.skip())
            QSKIP(qPrintable(m_fixture.why()));
        QFAIL(qPrintable(m_fixture.why()));
    }
    m_fixture.becomeHome();
    QCOMPARE(CertificateStore::userDatabaseFolder(), m_fixture.userDatabase());
    QCOMPARE(CertificateStore::open(), QString());
}

void TestPdfSigning::listsTheCertificatesThatCanSign()
{
    QMap<QString, SigningCertificate> byName;
    for (const SigningCertificate& certificate : CertificateStore::signingCertificates())
        byName.insert(certificate.nickname, certificate);
    // QMap gives its keys sorted by character code, capitals before small letters, which is why
    // the "e-" names come last. Certificates that are expired, not yet valid or meant for
    // encryption are expected too: listing does not filter them out, and signing refuses them
    // later.
    QCOMPARE(byName.keys(), (QStringList{"Cartao Teste:e-CNPJ no cartao", "Futuro", "Outra Empresa", "So Cifra",
                                         "Vencido", "e-CNPJ Empresa Teste", "e-CPF Maria"}));
    const SigningCertificate ecnpj = byName.value(QStringLiteral("e-CNPJ Empresa Teste"));
    QCOMPARE(ecnpj.holder, QStringLiteral("EMPRESA TESTE LTDA"));
    // The store gives the CNPJ as bare digits, while kRegistered carries punctuation.
    QCOMPARE(ecnpj.cnpj, QStringLiteral("11222333000181"));
    QCOMPARE(ecnpj.issuer, QStringLiteral("AC Teste Cotacao"));
    QVERIFY(ecnpj.keyMaySign && !ecnpj.needsPassword);
    QCOMPARE(byName.value(QStringLiteral("e-CPF Maria")).cpf, QStringLiteral("98765432100"));
    QCOMPARE(byName.value(QStringLiteral("Vencido")).validUntil.date(), QDate(2022, 3, 15));
    QVERIFY(!byName.value(QStringLiteral("So Cifra")).keyMaySign);
    // The card is listed while locked; its PIN is asked for only when it signs.
    const SigningCertificate card = byName.value(QStringLiteral("Cartao Teste:e-CNPJ no cartao"));
    QVERIFY(card.needsPassword);
    QCOMPARE(card.cnpj, QStringLiteral("11222333000181"));
}

void TestPdfSigning::signedFileIsValidAndTrusted_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("password");
    QTest::newRow("database without a password") << "e-CNPJ Empresa Teste"
                                                 << "";
    QTest::newRow("card with a PIN") << "Cartao Teste:e-CNPJ no cartao" << SigningFixture::tokenPin();
    QTest::newRow("certificate file") << "arquivo.p12" << SigningFixture::filePassword();
}

// Each row goes the whole way: a signer is prepared, a two-page report is saved, pdfsig checks it
// against two databases, and then one byte is changed to see the check fail. The last lines look
// for leftovers.
void TestPdfSigning::signedFileIsValidAndTrusted()
{
    QFETCH(QString, source);
    QFETCH(QString, password);
    ScriptedPrompter prompter;
    const QString target = m_out.filePath(QStringLiteral("proposta-%1.pdf").arg(QTest::currentDataTag()));
    {
        // The signer lives only inside this block, so the search for leftovers at the end sees the
        // state after its destruction.
        const std::unique_ptr<Signer> signer = signerFor(source, password, prompter, m_fixture);
        QVERIFY2(signer, qPrintable(prompter.report()));
        const QString failure = errorBoxOf([&] {
            saveSignedReport(sampleReport(2), QStringLiteral("Proposta"), signer->certificate(),
                             QStringLiteral("Proposta de preços — processo 123/2026"), QStringLiteral("Curitiba"),
                             target, QDateTime::currentDateTime());
        });
        QCOMPARE(failure, QString());
    }
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QVERIFY(temporaryFiles(m_out.path()).isEmpty());

    // The same file is checked twice. The verifier's database must find the signature valid but
    // the certificate not trusted; the trust database must find both. The difference shows that
    // trust comes from the reader's database and not from the file.
    const QString own = SigningFixture::pdfsig(m_fixture.verifierDatabase(), target);
    QVERIFY2(own.contains(kValid), qPrintable(own));
    QVERIFY2(own.contains(QStringLiteral("Signing Hash Algorithm: SHA-256")), qPrintable(own));
    QVERIFY2(own.contains(QStringLiteral("Total document signed")), qPrintable(own));
    QVERIFY2(own.contains(QStringLiteral("Common Name: EMPRESA TESTE LTDA:11222333000181")), qPrintable(own));
    QVERIFY2(!own.contains(kTrusted), qPrintable(own));
    const QString buyer = SigningFixture::pdfsig(m_fixture.trustDatabase(), target);
    QVERIFY2(buyer.contains(kValid) && buyer.contains(kTrusted), qPrintable(buyer));

    // One byte of the signed range changed: the binary comment on the file's second line, which no
    // reader needs, so the file still opens and only the digest tells.
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The match is the line break that ends the header, so the byte two places on is the first one
    // after the percent sign: with an eight-character header such as %PDF-1.4, the match is at 8
    // and the changed byte at 10. The range check also rejects -1, the answer when nothing is
    // found.
    const qsizetype comment = bytes.indexOf("\n%", 0);
    QVERIFY(comment > 0 && comment < 20);
    // Flipping the lowest bit always gives a different byte and keeps the length, so the offsets
    // stored in the PDF still hold.
    bytes[comment + 2] = char(bytes.at(comment + 2) ^ 0x01);
    // readAll() left the position at the end; without going back, the write would append a second
    // copy instead of replacing the first.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing writes out what QFile still buffers, which pdfsig, a separate program, could not see
    // otherwise.
    file.close();
    const QString tampered = SigningFixture::pdfsig(m_fixture.trustDatabase(), target);
    // Asking for the validation line as well keeps a pdfsig run that could not read the file at
    // all from passing as a detected change.
    QVERIFY2(tampered.contains(QStringLiteral("Signature Validation:")) && !tampered.contains(kValid),
             qPrintable(tampered));
    QVERIFY(!lastSignatureIsValid(target));

    // A certificate file leaves nothing behind: not in the user's database, not on disk.
    QVERIFY(!SigningFixture::nicknames(m_fixture.userDatabase()).contains(QStringLiteral("e-CNPJ do arquivo")));
    QCOMPARE(QDir(m_fixture.runtimeFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestPdfSigning::wrongPasswordIsRefused_data()
{
    // Only sources that have a password appear here; the database of this fixture has none, as the
    // first row of signedFileIsValidAndTrusted_data() shows.
    QTest::addColumn<QString>("source");
    QTest::newRow("card") << "Cartao Teste:e-CNPJ no cartao";
    QTest::newRow("certificate file") << "arquivo.p12";
}

void TestPdfSigning::wrongPasswordIsRefused()
{
    QFETCH(QString, source);
    ScriptedPrompter prompter;
    prompter.expect(MessageKind::Error, QStringLiteral("Senha incorreta."));
    // A refusal shows in two ways, a null signer and the scripted error box, and both are checked.
    // The second attempt uses a fresh prompter with nothing scripted.
    QVERIFY(!signerFor(source, QStringLiteral("errada"), prompter, m_fixture));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    // The right one still works afterwards.
    ScriptedPrompter again;
    const QString right =
        source.endsWith(QStringLiteral(".p12")) ? SigningFixture::filePassword() : SigningFixture::tokenPin();
    QVERIFY(signerFor(source, right, again, m_fixture));
    QVERIFY2(again.done(), qPrintable(again.report()));
}

void TestPdfSigning::refusedBeforeThePassword_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("expired") << "Vencido"
                             << "O certificado venceu em 15/03/2022.";
    // The expected date is read from the listed certificate and turned into local time, so the
    // text follows the certificate instead of a fixed day. This needs the open database, which is
    // there because initTestCase() runs before the data slots.
    QTest::newRow("not yet valid")
        << "Futuro"
        << QStringLiteral("O certificado só vale a partir de %1.")
               .arg(listed(QStringLiteral("Futuro")).validFrom.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    QTest::newRow("encryption only") << "So Cifra"
                                     << "A chave deste certificado não pode assinar documentos: o certificado só "
                                        "permite outros usos (como cifrar dados). Escolha o certificado de "
                                        "assinatura (e-CNPJ ou e-CPF).";
}

void TestPdfSigning::refusedBeforeThePassword()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    ScriptedPrompter prompter;
    prompter.expect(MessageKind::Error, message);
    // The password is empty, and the box expected is the one about the certificate itself, not the
    // one for a wrong password.
    QVERIFY(!signerFor(source, QString(), prompter, m_fixture));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

void TestPdfSigning::otherHolderIsAsked_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("password");
    // This column serves twice: it picks the answer given to the question, and it is the expected
    // outcome, since OK must give a signer and Cancel none.
    QTest::addColumn<bool>("sign");
    QTest::newRow("database, OK") << "Outra Empresa"
                                  << "" << true;
    QTest::newRow("database, Cancelar") << "Outra Empresa"
                                        << "" << false;
    QTest::newRow("file, Cancelar") << "outra-arquivo.p12" << SigningFixture::filePassword() << false;
}

void TestPdfSigning::otherHolderIsAsked()
{
    QFETCH(QString, source);
    QFETCH(QString, password);
    QFETCH(bool, sign);
    ScriptedPrompter prompter;
    prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                    QStringLiteral("O certificado é de OUTRA EMPRESA SA (99.888.777/0001-66), não do fornecedor "
                                   "cadastrado (11.222.333/0001-81). Deseja assinar assim mesmo?"),
                    sign ? MessageAnswer::Ok : MessageAnswer::Cancel);
    // The signer is a temporary that is gone when this statement ends, so the folder check below
    // finds nothing held by it, even in the row answered with OK.
    QCOMPARE(bool(signerFor(source, password, prompter, m_fixture)), sign);
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QCOMPARE(QDir(m_fixture.runtimeFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestPdfSigning::boxCoversNoText_data()
{
    QTest::addColumn<bool>("fullLastPage");
    // The expected number of pages after signing a two-page report: still 2 when the box fits on
    // the last page, 3 when a page has to be added for it.
    QTest::addColumn<int>("pages");
    QTest::newRow("room on the last page") << false << 2;
    QTest::newRow("last page full: a page for the box") << true << 3;
}

void TestPdfSigning::boxCoversNoText()
{
    QFETCH(bool, fullLastPage);
    QFETCH(int, pages);
    ScriptedPrompter prompter;
    const std::unique_ptr<Signer> signer = signerFor(QStringLiteral("e-CNPJ Empresa Teste"), {}, prompter, m_fixture);
    QVERIFY(signer);
    const QString target = m_out.filePath(QStringLiteral("caixa.pdf"));
    const QString failure = errorBoxOf([&] {
        saveSignedReport(sampleReport(2, fullLastPage), QStringLiteral("Proposta"), signer->certificate(), {}, {},
                         target, QDateTime::currentDateTime());
    });
    QCOMPARE(failure, QString());

    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(target);
    QVERIFY(document);
    QCOMPARE(document->numPages(), pages);
    const std::unique_ptr<Poppler::Page> last(document->page(pages - 1));
    const std::vector<std::unique_ptr<Poppler::FormField>> fields = last->formFields();
    QCOMPARE(fields.size(), size_t(1));
    QCOMPARE(fields.front()->type(), Poppler::FormField::FormSignature);
    const QRectF box = fields.front()->rect();
    // Poppler gives the field's rectangle as fractions of the page, so it is scaled to A4 in
    // centimetres to compare with the words read back: a y of 0.9 becomes 26.73 cm.
    const QRectF boxCm(box.x() * 21.0, box.y() * 29.7, box.width() * 21.0, box.height() * 29.7);
    QVERIFY(QRectF(0, 0, 21.0, 29.7).contains(boxCm));

    QString error;
    const QList<PdfPage> text = readPdfPages(target, &error);
    // Besides checking the reading, this makes sure the list is not empty before last() is called
    // on it.
    QVERIFY2(text.size() == pages, qPrintable(error));
    if (!fullLastPage)
        QVERIFY(text.last().word(QStringLiteral("1.234,56")));
    // The box's own words are read back too; every other word must lie outside the box.
    const QStringList boxWords = signatureBoxText(signer->certificate(), QDateTime::currentDateTime())
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int outside = 0;
    for (const PdfWord& word : text.last().words) {
        // The box text was rebuilt from a later clock reading than the save was given, so a time
        // in it need not match. Words with a colon are passed over whatever they say, which also
        // leaves out "proposta:" from the total line.
        if (boxWords.contains(word.text) || word.text.contains(QLatin1Char(':')))
            continue;
        ++outside;
        QVERIFY2(!QRectF(QPointF(word.xMin, word.yMin), QPointF(word.xMax, word.yMax)).intersects(boxCm),
                 qPrintable(word.text));
    }
    // Shows that the loop compared something: with room on the last page some report words must
    // have been checked, while an added page must hold none.
    QCOMPARE(outside > 0, !fullLastPage);
}

void TestPdfSigning::failureKeepsTheOlderFile()
{
    ScriptedPrompter prompter;
    const std::unique_ptr<Signer> signer = signerFor(QStringLiteral("e-CNPJ Empresa Teste"), {}, prompter, m_fixture);
    QVERIFY(signer);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("proposta-assinada.pdf"));
    const QByteArray older = "%PDF-1.4 the proposal signed last week";
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
    file.close();

    FaultyCalls calls;
    // The first rename returns -1 with EIO and the real one is not made, so the new file cannot
    // take the place of the old one.
    calls.failNth(FaultyCalls::Call::Rename, 1, EIO);
    const QString failure = errorBoxOf([&] {
        saveSignedReport(sampleReport(1), QStringLiteral("Proposta"), signer->certificate(), {}, {}, target,
                         QDateTime::currentDateTime(), calls);
    });
    QVERIFY(!failure.isEmpty());
    // Without this, an error from some earlier step would also give a message and leave the old
    // file alone, and the test would pass without reaching the rename.
    QVERIFY(calls.failedAt().has_value());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), older);
    QCOMPARE(temporaryFiles(folder.path()), QStringList());
}

void TestPdfSigning::unconfirmedSignatureIsNotSaved()
{
    // The signed file must name the chosen certificate; here it is told to expect another one.
    ScriptedPrompter prompter;
    const std::unique_ptr<Signer> signer = signerFor(QStringLiteral("e-CNPJ Empresa Teste"), {}, prompter, m_fixture);
    QVERIFY(signer);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("proposta-assinada.pdf"));
    // The request is filled by hand and given straight to writeSignedPdf(), because
    // saveSignedReport() takes a single certificate and leaves no room for a mismatch. The
    // nickname names the e-CNPJ, the expected DER bytes those of the e-CPF.
    SignatureRequest request;
    request.nickname = signer->certificate().nickname;
    request.certificateDer = listed(QStringLiteral("e-CPF Maria")).der;
    request.box = QRectF(0.5, 0.9, 0.4, 0.05);
    request.boxText = QStringLiteral("Assinado digitalmente por EMPRESA TESTE LTDA");
    const QString failure = errorBoxOf([&] {
        // The real file-system calls are used, so the error must come from the check of the
        // signature and not from a planned fault.
        writeSignedPdf(reportToPdf(sampleReport(1), QStringLiteral("Proposta")), request, target,
                       FileSystemCalls::system());
    });
    QCOMPARE(failure, QStringLiteral("A assinatura do PDF gravado não pôde ser confirmada; o arquivo não foi salvo."));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(temporaryFiles(folder.path()), QStringList());
}

QTEST_MAIN(TestPdfSigning)
#include "tst_pdfsigning.moc"
