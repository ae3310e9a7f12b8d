#pragma once

#include "signing/SigningCertificate.h"

#include <QDateTime>
#include <QString>

#include <memory>

class CertificateFile;
class Prompter;
class Secret;

// A certificate whose key is unlocked for one signing. Going away locks the key again and closes
// a certificate file's temporary database.
class Signer
{
public:
    Signer(SigningCertificate certificate, std::unique_ptr<CertificateFile> file);
    ~Signer();
    Signer(const Signer&) = delete;
    Signer& operator=(const Signer&) = delete;

    const SigningCertificate& certificate() const { return m_certificate; }

private:
    SigningCertificate m_certificate;
    std::unique_ptr<CertificateFile> m_file;
};

// What "Assinar" checks, in order, for a certificate of the user's database: its dates and key
// usage (refused with the error box), the password where its token has one ("Senha incorreta."),
// then a holder other than the registered supplier (asked). Null, after the messages, when the
// certificate is not to sign; the dialog then stays open. The password is wiped in every case.
std::unique_ptr<Signer> prepareSigner(const SigningCertificate& certificate, Secret& password,
                                      const QString& registeredCnpjCpf, const QDateTime& now, Prompter& prompter);

// The same for a certificate file, which is opened with the password first.
std::unique_ptr<Signer> prepareFileSigner(const QString& path, Secret& password, const QString& registeredCnpjCpf,
                                          const QDateTime& now, Prompter& prompter);

inline const QString kSenhaIncorreta = QStringLiteral("Senha incorreta.");
