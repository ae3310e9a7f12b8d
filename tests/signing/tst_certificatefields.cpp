// The certificate's fields as the signing dialog and its checks read them: the ICP-Brasil numbers
// from DER (real certificates made by openssl, and hand-built or damaged ones), the texts and
// checks built from them, and the free place for the signature box.
#include "support/SigningFixture.h"
#include "reports/RecordedReport.h"
#include "reports/TextMeasure.h"
#include "signing/CertificateFields.h"
#include "signing/SignatureArea.h"
#include "signing/SigningCertificate.h"
#include "signing/SigningTexts.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

namespace {

// Encodes one DER element: tag, length, contents. Nested calls build a structure from the inside
// out, so each outer length counts the finished inner bytes. Contents must stay under 65,536
// bytes, the most that two length bytes can tell.
QByteArray der(quint8 tag, const QByteArray& contents)
{
    QByteArray out(1, char(tag));
    const qsizetype n = contents.size();
    if (n < 0x80) {
        // Below 128 the length is a single byte. From there on a first byte of 0x81 or 0x82 tells
        // how many length bytes follow: 200 becomes 81 c8, and 300 becomes 82 01 2c.
        out.append(char(n));
    } else if (n < 0x100) {
        out.append(char(0x81)).append(char(n));
    } else {
        out.append(char(0x82)).append(char(n >> 8)).append(char(n & 0xff));
    }
    return out + contents;
}

// Takes the identifier's contents already encoded, as hex digits, not in its dotted form.
QByteArray oid(const char* hex)
{
    return der(0x06, QByteArray::fromHex(hex));
}

// The two 0xa0 tags do different work: the outer one marks this entry as an otherName among the
// general names, the inner one is the explicit wrapper the value needs. The caller picks the
// value's own tag, so the rows can try several string types and a wrong one.
QByteArray otherName(const char* oidHex, quint8 valueTag, const QByteArray& value)
{
    return der(0xa0, oid(oidHex) + der(0xa0, der(valueTag, value)));
}

// A certificate cut down to what the reader walks: tbsCertificate holding a version, a serial and
// the extensions, with the subject alternative name made of `names`.
QByteArray certificateWith(const QByteArray& names, bool critical = false)
{
    // An extension is its identifier, an optional critical flag and an OCTET STRING that holds the
    // encoded value. DER leaves out a flag at its default of false, so a reader must accept the
    // OCTET STRING in second or in third place.
    const QByteArray san =
        oid("551d11") + (critical ? der(0x01, QByteArray(1, char(0xff))) : QByteArray()) + der(0x04, der(0x30, names));
    // Put ahead of the names so that the reader has to step over an extension it does not want.
    const QByteArray keyUsage = der(0x30, oid("551d0f") + der(0x04, der(0x03, QByteArray::fromHex("0680"))));
    // Issuer, validity, subject and public key are left out between the serial and the extensions,
    // so the extensions must be found by their 0xa3 tag and not by counting fields.
    const QByteArray tbs = der(0xa0, der(0x02, QByteArray(1, 2))) + der(0x02, QByteArray(1, 7)) +
                           der(0xa3, der(0x30, keyUsage + der(0x30, san)));
    // The algorithm and the five signature bytes only fill out the outer shape; they sign nothing,
    // and the rows expect the numbers to be read all the same.
    return der(0x30, der(0x30, tbs) + der(0x30, oid("2a864886f70d01010b")) + der(0x03, QByteArray(5, 1)));
}

// Hex contents as oid() takes them. A value under the first is the CNPJ alone; one under the
// second is a longer record with the CPF inside it.
const char kCnpjOid[] = "604c010303";
const char kPersonOid[] = "604c010301";

// Returns the bytes between the PEM marker lines, or an empty array when the file can't be opened,
// which the caller has to check. The file must hold one certificate and no other text, since
// anything left after the markers go is decoded as base64 too.
QByteArray pemToDer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = file.readAll();
    text.replace("-----BEGIN CERTIFICATE-----", "").replace("-----END CERTIFICATE-----", "");
    return QByteArray::fromBase64(text.simplified().replace(' ', ""));
}

// A certificate for the text and refusal checks, with no DER behind it. The refusal rows rely on
// these two dates. Noon UTC falls on the same calendar day in any zone less than twelve hours
// ahead, so the day named in a message holds there too. keyMaySign is left as SigningCertificate
// sets it.
SigningCertificate certificate(const QString& cnpj, const QString& cpf = QString())
{
    SigningCertificate c;
    c.holder = QStringLiteral("EMPRESA TESTE LTDA");
    c.cnpj = cnpj;
    c.cpf = cpf;
    c.validFrom = QDateTime(QDate(2025, 1, 10), QTime(12, 0), QTimeZone::utc());
    c.validUntil = QDateTime(QDate(2027, 1, 10), QTime(12, 0), QTimeZone::utc());
    return c;
}

} // namespace

class TestCertificateFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsIssuedCertificates_data();
    void readsIssuedCertificates();
    void readsHandBuiltNames_data();
    void readsHandBuiltNames();
    void damagedCertificateGivesNothing();
    void holderAndNumbers_data();
    void holderAndNumbers();
    void refusals_data();
    void refusals();
    void otherHolderIsAsked_data();
    void otherHolderIsAsked();
    void namesAndTexts();
    void signatureBoxAvoidsText_data();
    void signatureBoxAvoidsText();
    void fullPageHasNoRoom();

private:
    // Built with the test object, before initTestCase(), and shared by the whole run. Only
    // readsIssuedCertificates() needs its files; the other tests make their own data.
    SigningFixture m_fixture;
};

void TestCertificateFields::initTestCase()
{
    // A fixture that isn't ready but allows skipping passes here, and only the issued certificates
    // are skipped later. One that doesn't allow it fails here, and Qt Test then runs none of the
    // tests.
    if (!m_fixture.isReady() && !m_fixture.skip())
        QFAIL(qPrintable(m_fixture.why()));
}

void TestCertificateFields::readsIssuedCertificates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("cpf");
    QTest::newRow("e-CNPJ") << "ecnpj.pem"
                            << "11222333000181"
                            << "";
    QTest::newRow("e-CPF") << "ecpf.pem"
                           << ""
                           << "98765432100";
    QTest::newRow("another CNPJ, its only name") << "other.pem"
                                                 << "99888777000166"
                                                 << "";
    // A certificate without the numbers is no error: both come back empty.
    QTest::newRow("authority without names") << "ca.pem"
                                             << ""
                                             << "";
}

void TestCertificateFields::readsIssuedCertificates()
{
    if (!m_fixture.isReady())
        QSKIP(qPrintable(m_fixture.why()));
    QFETCH(QString, file);
    QFETCH(QString, cnpj);
    QFETCH(QString, cpf);
    const QByteArray bytes = pemToDer(m_fixture.path(file));
    // Without this check a missing ca.pem would pass, because empty input also gives the empty
    // numbers its row expects.
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(readIcpBrasilIds(bytes), (IcpBrasilIds{cnpj, cpf}));
}

void TestCertificateFields::readsHandBuiltNames_data()
{
    QTest::addColumn<QByteArray>("certificate");
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("cpf");
    // The person record has fixed places: 8 digits of birth date, then the 11 of the CPF, so the
    // CPF is characters 8 to 18 counted from zero. The fields after it are there to be ignored.
    const QByteArray person = "15031975"
                              "98765432100"
                              "00000000000"
                              "000000000000000"
                              "SSPSP ";
    QTest::newRow("CNPJ as PrintableString")
        << certificateWith(otherName(kCnpjOid, 0x13, "11222333000181")) << "11222333000181"
        << "";
    QTest::newRow("CNPJ as OCTET STRING")
        << certificateWith(otherName(kCnpjOid, 0x04, "11222333000181")) << "11222333000181"
        << "";
    QTest::newRow("CPF after the birth date") << certificateWith(otherName(kPersonOid, 0x13, person)) << ""
                                              << "98765432100";
    // Besides the flag, this is the one row whose value is a UTF8String (0x0c).
    QTest::newRow("critical extension") << certificateWith(otherName(kCnpjOid, 0x0c, "11222333000181"), true)
                                        << "11222333000181"
                                        << "";
    // The CPF comes before the CNPJ and both follow a name of another kind, so a reader that stops
    // at the first name, or at the first number found, fails here.
    QTest::newRow("both, among an e-mail name")
        << certificateWith(der(0x81, "a@b.br") + otherName(kPersonOid, 0x13, person) +
                           otherName(kCnpjOid, 0x13, "11222333000181"))
        << "11222333000181"
        << "98765432100";
    // 13 characters: after the 8 of the date only 5 are left of the 11 a CPF needs.
    QTest::newRow("person data too short for a CPF")
        << certificateWith(otherName(kPersonOid, 0x13, "1503197598765")) << ""
        << "";
    // Long enough at 19 characters, so it is the letters in the CPF's place that make the reader
    // refuse it.
    QTest::newRow("CPF with letters") << certificateWith(otherName(kPersonOid, 0x13, "15031975987654321AB")) << ""
                                      << "";
    // The right identifier and the right digits, but tagged as an INTEGER: the tag alone must rule
    // the value out.
    QTest::newRow("value of an unknown type") << certificateWith(otherName(kCnpjOid, 0x02, "11222333000181")) << ""
                                              << "";
    // The 300 bytes force the two-byte length on this name and on every element around it, so a
    // slip in reading long lengths loses the CNPJ that follows.
    QTest::newRow("long-form length") << certificateWith(der(0x82, QByteArray(300, 'x')) +
                                                         otherName(kCnpjOid, 0x13, "11222333000181"))
                                      << "11222333000181"
                                      << "";
}

void TestCertificateFields::readsHandBuiltNames()
{
    QFETCH(QByteArray, certificate);
    QFETCH(QString, cnpj);
    QFETCH(QString, cpf);
    // Both numbers are compared at once, so one turning up in the wrong field fails as well.
    QCOMPARE(readIcpBrasilIds(certificate), (IcpBrasilIds{cnpj, cpf}));
}

void TestCertificateFields::damagedCertificateGivesNothing()
{
    const QByteArray whole = certificateWith(otherName(kCnpjOid, 0x13, "11222333000181"));
    // Shows first that the undamaged certificate can be read; otherwise the empty results below
    // would prove nothing.
    QCOMPARE(readIcpBrasilIds(whole).cnpj, QStringLiteral("11222333000181"));
    // Every cut of the certificate: the lengths then promise more than is there.
    for (qsizetype size = 0; size < whole.size(); ++size)
        QCOMPARE(readIcpBrasilIds(whole.left(size)), IcpBrasilIds());
    // A length that claims more than the certificate holds, deep inside it.
    QByteArray lying = whole;
    // The byte before the digits is their length, 14. Set to 0x7f it claims 127 bytes where 34 are
    // left in the whole certificate, while the lengths around it stay true.
    const qsizetype at = lying.indexOf(QByteArray("11222333000181")) - 1;
    lying[at] = char(0x7f);
    QCOMPARE(readIcpBrasilIds(lying), IcpBrasilIds());
    // Exceeds the limit by the length of the certificate itself, which still stands whole at the
    // front: input over the limit gives nothing, even with readable numbers in it.
    QByteArray tooLarge = whole + QByteArray(kMaxCertificateBytes, '\0');
    QCOMPARE(readIcpBrasilIds(tooLarge), IcpBrasilIds());
}

void TestCertificateFields::holderAndNumbers_data()
{
    QTest::addColumn<QString>("commonName");
    QTest::addColumn<QString>("holder");
    QTest::newRow("e-CNPJ") << "EMPRESA TESTE LTDA:11222333000181"
                            << "EMPRESA TESTE LTDA";
    QTest::newRow("e-CPF") << "MARIA DA SILVA:98765432100"
                           << "MARIA DA SILVA";
    QTest::newRow("no number") << "Fulano de Tal"
                               << "Fulano de Tal";
    // A colon alone doesn't end the name; what follows it is cut off only when it is a number, as
    // in the first two rows.
    QTest::newRow("colon inside the name") << "ACME: Filial Sul"
                                           << "ACME: Filial Sul";
}

void TestCertificateFields::holderAndNumbers()
{
    QFETCH(QString, commonName);
    QFETCH(QString, holder);
    QCOMPARE(holderFromCommonName(commonName), holder);
    // These three don't depend on the row and simply run again for each. The count of digits picks
    // the punctuation, 14 for a CNPJ and 11 for a CPF, and cnpjCpfKey() goes the other way,
    // dropping blanks and punctuation.
    QCOMPARE(formatCnpjCpf(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(formatCnpjCpf(QStringLiteral("98765432100")), QStringLiteral("987.654.321-00"));
    QCOMPARE(cnpjCpfKey(QStringLiteral(" 11.222.333/0001-81")), QStringLiteral("11222333000181"));
}

void TestCertificateFields::refusals_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("keyMaySign");
    QTest::addColumn<QString>("refusal");
    const QDateTime during(QDate(2026, 6, 1), QTime(10, 0), QTimeZone::utc());
    // An empty refusal means that the certificate may sign.
    QTest::newRow("valid") << during << true << "";
    // 22 hours after the end set in certificate(); the next row is 26 hours before its start. The
    // message names the certificate's own date, not the current one.
    QTest::newRow("expired") << QDateTime(QDate(2027, 1, 11), QTime(10, 0), QTimeZone::utc()) << true
                             << "O certificado venceu em 10/01/2027.";
    QTest::newRow("not yet valid") << QDateTime(QDate(2025, 1, 9), QTime(10, 0), QTimeZone::utc()) << true
                                   << "O certificado só vale a partir de 10/01/2025.";
    // The date is within the validity, so only the key's permitted use can cause this refusal.
    QTest::newRow("key only for encryption") << during << false
                                             << "A chave deste certificado não pode assinar documentos: o "
                                                "certificado só permite outros usos (como cifrar dados). Escolha o "
                                                "certificado de assinatura (e-CNPJ ou e-CPF).";
}

void TestCertificateFields::refusals()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, keyMaySign);
    QFETCH(QString, refusal);
    SigningCertificate c = certificate(QStringLiteral("11222333000181"));
    // Set on every row, as certificate() doesn't touch it.
    c.keyMaySign = keyMaySign;
    QCOMPARE(signingRefusal(c, now), refusal);
}

// An empty question means that signing goes on without asking. The numbers are compared by their
// digits, so the punctuation of the registered one makes no difference.
void TestCertificateFields::otherHolderIsAsked_data()
{
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<QString>("cpf");
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("question");
    QTest::newRow("same, typed with punctuation") << "11222333000181"
                                                  << ""
                                                  << "11.222.333/0001-81"
                                                  << "";
    QTest::newRow("same CPF") << ""
                              << "98765432100"
                              << "987.654.321-00"
                              << "";
    QTest::newRow("another CNPJ")
        << "99888777000166"
        << ""
        << "11222333000181"
        << "O certificado é de EMPRESA TESTE LTDA (99.888.777/0001-66), não do fornecedor cadastrado "
           "(11.222.333/0001-81). Deseja assinar assim mesmo?";
    // A CPF against a registered CNPJ counts as another holder, and each number is shown with the
    // punctuation of its own kind.
    QTest::newRow("a CPF for a company") << ""
                                         << "98765432100"
                                         << "11222333000181"
                                         << "O certificado é de EMPRESA TESTE LTDA (987.654.321-00), não do "
                                            "fornecedor cadastrado (11.222.333/0001-81). Deseja assinar assim "
                                            "mesmo?";
    // With no number in the certificate there is nothing to compare, so nothing is asked.
    QTest::newRow("certificate without numbers") << ""
                                                 << ""
                                                 << "11222333000181"
                                                 << "";
}

void TestCertificateFields::otherHolderIsAsked()
{
    QFETCH(QString, cnpj);
    QFETCH(QString, cpf);
    QFETCH(QString, registered);
    QFETCH(QString, question);
    QCOMPARE(otherHolderQuestion(certificate(cnpj, cpf), registered), question);
}

void TestCertificateFields::namesAndTexts()
{
    // With no name to start from a fixed one is used; otherwise the suffix goes in before the
    // extension.
    QCOMPARE(signedPdfFileName(QString()), QStringLiteral("proposta-assinada.pdf"));
    QCOMPARE(signedPdfFileName(QStringLiteral("conferencia.pdf")), QStringLiteral("conferencia-assinada.pdf"));
    QCOMPARE(defaultSigningReason(QStringLiteral(" 123/2026 ")),
             QStringLiteral("Proposta de preços — processo 123/2026"));
    // A title of a proposal gives the same reason as no title at all, whereas the two titles below
    // take the place of the opening words.
    QCOMPARE(defaultSigningReason(QStringLiteral("123/2026"), QStringLiteral("Proposta final")),
             QStringLiteral("Proposta de preços — processo 123/2026"));
    QCOMPARE(defaultSigningReason(QStringLiteral("123/2026"), QStringLiteral("Conferência de preços")),
             QStringLiteral("Conferência de preços — processo 123/2026"));
    QCOMPARE(defaultSigningReason(QStringLiteral("123/2026"), QStringLiteral("Listagem de produtos")),
             QStringLiteral("Listagem de produtos — processo 123/2026"));
    // Made as 14:30 local time and handed over in UTC. The box must show local time again, so the
    // test holds in any zone: three hours behind UTC, 17:30 goes in and 14:30 is expected.
    const QDateTime when = QDateTime(QDate(2026, 12, 15), QTime(14, 30)).toUTC();
    QCOMPARE(signatureBoxText(certificate(QStringLiteral("11222333000181")), when),
             QStringLiteral("Assinado digitalmente por EMPRESA TESTE LTDA — CNPJ 11.222.333/0001-81 — 15/12/2026 "
                            "14:30"));
    // With no CNPJ the box falls back to the CPF, with its own label.
    QCOMPARE(signatureBoxText(certificate(QString(), QStringLiteral("98765432100")), when),
             QStringLiteral("Assinado digitalmente por EMPRESA TESTE LTDA — CPF 987.654.321-00 — 15/12/2026 14:30"));
}

void TestCertificateFields::signatureBoxAvoidsText_data()
{
    QTest::addColumn<QList<PlacedText>>("items");
    QTest::addColumn<QRectF>("expected");
    const QSizeF box = kSignatureBoxCm;
    const QString face = QStringLiteral("Arial");
    // Centimetres on an A4 page, y growing downwards. The expected corner leaves 1 cm free at the
    // right and at the bottom, so its top left is 21.0 - 1.0 less the box's width and 29.7 - 1.0
    // less its height.
    QTest::newRow("empty page: bottom right")
        << QList<PlacedText>() << QRectF(QPointF(21.0 - 1.0 - box.width(), 29.7 - 1.0 - box.height()), box);
    // A footer across the bottom pushes the box above it.
    QTest::newRow("footer across the bottom")
        << QList<PlacedText>{{QStringLiteral("Página 1 de 1 — Proposta emitida pelo sistema de cotação"), face, 10, 1.0,
                              28.5}}
        << QRectF();
}

void TestCertificateFields::signatureBoxAvoidsText()
{
    QFETCH(QList<PlacedText>, items);
    QFETCH(QRectF, expected);
    RecordedPage page;
    page.items = items;
    TextMeasure measure;
    const std::optional<QRectF> area = freeSignatureArea(page, QSizeF(21.0, 29.7), measure);
    // Must come before the checks below, which read the optional's value.
    QVERIFY(area);
    if (!expected.isNull()) {
        QVERIFY2(qAbs(area->x() - expected.x()) < 1e-6 && qAbs(area->y() - expected.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(area->x()).arg(area->y())));
    }
    QCOMPARE(area->size(), kSignatureBoxCm);
    QVERIFY(QRectF(0, 0, 21.0, 29.7).contains(*area));
    for (const PlacedText& item : items) {
        // Points to centimetres: 72 points make 2.54 cm, so 10 points are about 0.353 cm.
        const double em = item.size * 2.54 / 72;
        // An item's y is its baseline: the ink is taken from one em above it to 0.3 em below. For
        // the footer at 28.5 that is about 28.15 to 28.61, in the way of a box that ends at 28.7.
        const QRectF ink(item.x, item.y - em, measure.widthCm(item.face, item.size, item.text), 1.3 * em);
        QVERIFY(!ink.intersects(*area));
    }
}

void TestCertificateFields::fullPageHasNoRoom()
{
    RecordedPage page;
    // Lines half a centimetre apart, each with about 0.46 cm of ink, leave gaps of some 0.04 cm
    // down the page. The answer must then be no area at all, not one laid over text.
    for (double y = 1.0; y < 29.7; y += 0.5)
        page.items.append({QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"),
                           QStringLiteral("Arial"), 10, 0.5, y});
    TextMeasure measure;
    QVERIFY(!freeSignatureArea(page, QSizeF(21.0, 29.7), measure));
}

QTEST_MAIN(TestCertificateFields)
#include "tst_certificatefields.moc"
