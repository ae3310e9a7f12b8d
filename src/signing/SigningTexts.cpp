/*
 * Words the refusals, questions and labels of signing from a certificate, a moment and report
 * names. The functions keep no state and show nothing themselves; an empty result from
 * signingRefusal or otherHolderQuestion tells the caller to go on. Dates are compared as instants
 * and turned into local time only for display.
 */
#include "SigningTexts.h"

#include "signing/CertificateFields.h"
#include "signing/SigningCertificate.h"

namespace {

const QString kVenceu = QStringLiteral("O certificado venceu em %1.");
const QString kAindaNaoVale = QStringLiteral("O certificado só vale a partir de %1.");
const QString kNaoAssina = QStringLiteral("A chave deste certificado não pode assinar documentos: o certificado só "
                                          "permite outros usos (como cifrar dados). Escolha o certificado de "
                                          "assinatura (e-CNPJ ou e-CPF).");
const QString kOutroTitular =
    QStringLiteral("O certificado é de %1, não do fornecedor cadastrado (%2). Deseja assinar assim mesmo?");
const QString kAssinadoPor = QStringLiteral("Assinado digitalmente por %1 — %2 — %3");
const QString kMotivo = QStringLiteral("Proposta de preços — processo %1");
const QString kMotivoRelatorio = QStringLiteral("%1 — processo %2");
const QString kProposalTitle = QStringLiteral("Proposta final");

QString date(const QDateTime& moment)
{
    // The local day may differ from the UTC day: 01:00 UTC on 2 March shows as 01/03 at UTC-3.
    return moment.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString signingRefusal(const SigningCertificate& certificate, const QDateTime& now)
{
    // Both limits are inclusive, and a date that isn't valid is skipped instead of refused. Only
    // the first reason found is given.
    if (certificate.validFrom.isValid() && now < certificate.validFrom)
        return kAindaNaoVale.arg(date(certificate.validFrom));
    if (certificate.validUntil.isValid() && now > certificate.validUntil)
        return kVenceu.arg(date(certificate.validUntil));
    if (!certificate.keyMaySign)
        return kNaoAssina;
    return QString();
}

QString otherHolderQuestion(const SigningCertificate& certificate, const QString& registeredCnpjCpf)
{
    // cnpjCpf() prefers the CNPJ, so a certificate with both numbers is compared by that one
    // alone.
    const QString mine = cnpjCpfKey(certificate.cnpjCpf());
    const QString registered = cnpjCpfKey(registeredCnpjCpf);
    if (mine.isEmpty() || registered.isEmpty() || mine == registered)
        return QString();
    // Both values go into one arg() call, so a %2 inside the holder's name isn't taken for a
    // placeholder.
    return kOutroTitular.arg(certificate.holder + QStringLiteral(" (") + formatCnpjCpf(mine) + QLatin1Char(')'),
                             formatCnpjCpf(registered));
}

QString signatureBoxText(const SigningCertificate& certificate, const QDateTime& when)
{
    QString number;
    if (!certificate.cnpj.isEmpty())
        number = QStringLiteral("CNPJ ") + formatCnpjCpf(certificate.cnpj);
    else if (!certificate.cpf.isEmpty())
        number = QStringLiteral("CPF ") + formatCnpjCpf(certificate.cpf);
    const QString moment = when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Without a number the shorter form avoids an empty field between two dashes.
    if (number.isEmpty())
        return QStringLiteral("Assinado digitalmente por %1 — %2").arg(certificate.holder, moment);
    return kAssinadoPor.arg(certificate.holder, number, moment);
}

QString defaultSigningReason(const QString& processo, const QString& reportTitle)
{
    // The proposal is recognised by its title alone, so kProposalTitle must match the title its
    // report carries.
    if (reportTitle.isEmpty() || reportTitle == kProposalTitle)
        return kMotivo.arg(processo.trimmed());
    return kMotivoRelatorio.arg(reportTitle, processo.trimmed());
}

QString signedPdfFileName(const QString& reportFileName)
{
    if (reportFileName.isEmpty())
        return QStringLiteral("proposta-assinada.pdf");
    QString base = reportFileName;
    // The ending is matched in upper or lower case: Mapa.PDF becomes Mapa-assinada.pdf.
    if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-assinada.pdf");
}
