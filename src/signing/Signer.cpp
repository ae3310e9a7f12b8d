/*
 * Decides whether a certificate may sign and hands out a Signer whose destruction locks the key
 * again. A certificate of the database is checked for refusals before it is unlocked; one in a
 * file can be checked only after the file has been opened. Both paths end in `acceptable` with the
 * Signer already built, so a refusal there destroys it and locks the key. The messages are shown
 * here, and callers need only test for null.
 */
#include "Signer.h"

#include "common/Prompter.h"
#include "signing/CertificateFile.h"
#include "signing/CertificateStore.h"
#include "signing/Secret.h"
#include "signing/SigningTexts.h"

#include <QDir>

namespace {

const QString kArquivoIlegivel =
    QStringLiteral("O arquivo %1 não é um certificado que o programa consiga ler (.pfx ou .p12).");
const QString kArquivoSemChave = QStringLiteral("O arquivo %1 não traz a chave privada do certificado.");
const QString kArquivoFalhou = QStringLiteral("Não foi possível abrir o arquivo de certificado %1.");
const QString kChaveIndisponivel = QStringLiteral(
    "Não foi possível usar a chave do certificado. Se ele está num cartão ou token, verifique se está conectado.");

// Dates, key usage and holder: true when the certificate may go on to sign.
bool acceptable(const SigningCertificate& certificate, const QString& registeredCnpjCpf, const QDateTime& now,
                Prompter& prompter)
{
    // A refusal ends the matter with an error, while another holder is only a question; no prompt
    // appears when that question is empty.
    const QString refusal = signingRefusal(certificate, now);
    if (!refusal.isEmpty()) {
        prompter.error(refusal);
        return false;
    }
    const QString question = otherHolderQuestion(certificate, registeredCnpjCpf);
    return question.isEmpty() || prompter.confirm(question);
}

} // namespace

Signer::Signer(SigningCertificate certificate, std::unique_ptr<CertificateFile> file)
    : m_certificate(std::move(certificate)), m_file(std::move(file))
{
}

Signer::~Signer()
{
    // Runs before the members are destroyed, so a certificate file is still held while its key is
    // being locked.
    CertificateStore::lock(m_certificate);
}

std::unique_ptr<Signer> prepareSigner(const SigningCertificate& certificate, Secret& password,
                                      const QString& registeredCnpjCpf, const QDateTime& now, Prompter& prompter)
{
    // Nobody types a card's PIN for a certificate that would be refused anyway.
    const QString refusal = signingRefusal(certificate, now);
    if (!refusal.isEmpty()) {
        // This path returns before unlock gets the password, so it is wiped here.
        password.wipe();
        prompter.error(refusal);
        return nullptr;
    }
    // No Signer exists yet on the two failing branches, so nothing is locked again there.
    switch (CertificateStore::unlock(certificate, password)) {
    case CertificateStore::Unlock::Unlocked:
        break;
    case CertificateStore::Unlock::WrongPassword:
        prompter.error(kSenhaIncorreta);
        return nullptr;
    case CertificateStore::Unlock::Failed:
        prompter.error(kChaveIndisponivel);
        return nullptr;
    }
    // From here the key is unlocked: the signer locks it again if the answer is no.
    auto signer = std::make_unique<Signer>(certificate, nullptr);
    // The refusal test repeats with the same certificate and moment, so here only the holder
    // question can stop the signing.
    if (!acceptable(certificate, registeredCnpjCpf, now, prompter))
        return nullptr;
    return signer;
}

std::unique_ptr<Signer> prepareFileSigner(const QString& path, Secret& password, const QString& registeredCnpjCpf,
                                          const QDateTime& now, Prompter& prompter)
{
    // Failed is the answer that stands if open leaves the status alone.
    CertificateFile::Status status = CertificateFile::Status::Failed;
    std::unique_ptr<CertificateFile> file = CertificateFile::open(path, password, status);
    const QString shown = QDir::toNativeSeparators(path);
    switch (status) {
    case CertificateFile::Status::Opened:
        break;
    case CertificateFile::Status::WrongPassword:
        prompter.error(kSenhaIncorreta);
        return nullptr;
    case CertificateFile::Status::Unreadable:
        prompter.error(kArquivoIlegivel.arg(shown));
        return nullptr;
    case CertificateFile::Status::NoKey:
        prompter.error(kArquivoSemChave.arg(shown));
        return nullptr;
    case CertificateFile::Status::Failed:
        prompter.error(kArquivoFalhou.arg(shown));
        return nullptr;
    }
    // Copied out before `file` moves into the Signer. Opened is relied on to mean that `file` is
    // not null.
    const SigningCertificate certificate = file->certificate();
    auto signer = std::make_unique<Signer>(certificate, std::move(file));
    if (!acceptable(certificate, registeredCnpjCpf, now, prompter))
        return nullptr;
    return signer;
}
