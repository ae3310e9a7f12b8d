/*
 * Copies what the program needs out of an NSS certificate into a plain SigningCertificate. Names,
 * dates, key usage and DER come from the certificate's own structure, CNPJ and CPF from the copied
 * DER, and the token's name and lock state from the slot.
 */
#include "NssCertificate.h"

#include "signing/CertificateFields.h"

#include <QTimeZone>

namespace {

// Takes ownership of `text`: it is copied, then released with PORT_Free, so the caller must not
// use it again.
QString takeNssText(char* text)
{
    if (!text)
        return QString();
    const QString result = QString::fromUtf8(text);
    PORT_Free(text);
    return result;
}

QDateTime fromPrTime(PRTime time)
{
    // Microseconds since the epoch, UTC.
    return QDateTime::fromMSecsSinceEpoch(time / 1000, QTimeZone::utc());
}

} // namespace

QString tokenName(PK11SlotInfo* slot)
{
    return QString::fromUtf8(PK11_GetTokenName(slot));
}

SigningCertificate describeCertificate(CERTCertificate* certificate, PK11SlotInfo* slot)
{
    SigningCertificate result;
    result.nickname = QString::fromUtf8(certificate->nickname);
    const QString commonName = takeNssText(CERT_GetCommonName(&certificate->subject));
    result.holder = holderFromCommonName(commonName);
    result.issuer = takeNssText(CERT_GetCommonName(&certificate->issuer));
    if (result.issuer.isEmpty())
        result.issuer = takeNssText(CERT_GetOrgName(&certificate->issuer));
    PRTime notBefore = 0;
    PRTime notAfter = 0;
    if (CERT_GetCertTimes(certificate, &notBefore, &notAfter) == SECSuccess) {
        result.validFrom = fromPrTime(notBefore);
        result.validUntil = fromPrTime(notAfter);
    }
    // Without this extension the key is unrestricted, and keyMaySign keeps its default of true.
    if (certificate->keyUsagePresent)
        result.keyMaySign = (certificate->rawKeyUsage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
    result.der = QByteArray(reinterpret_cast<const char*>(certificate->derCert.data), int(certificate->derCert.len));
    const IcpBrasilIds ids = readIcpBrasilIds(result.der);
    result.cnpj = ids.cnpj;
    result.cpf = ids.cpf;
    // Without a slot the token fields keep their defaults, so needsPassword stays false.
    if (slot) {
        result.needsPassword = PK11_NeedLogin(slot) && !PK11_IsLoggedIn(slot, nullptr);
        result.token = tokenName(slot);
        result.inUserDatabase = PK11_IsInternalKeySlot(slot);
    }
    return result;
}
