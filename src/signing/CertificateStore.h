#pragma once

#include "signing/SigningCertificate.h"

#include <QList>
#include <QString>

class Secret;

// The certificates of the user's NSS database (~/.pki/nssdb, shared with Chromium and the desktop's
// PDF readers), with the tokens of every PKCS#11 module registered in it. NSS is opened once per
// process, through poppler, on that database; certificate files are opened next to it in
// databases of their own (CertificateFile).
namespace CertificateStore {

// The database the program signs from.
QString userDatabaseFolder();

// Opens NSS on `folder` (once per process; later calls change nothing) and tells whether signing
// can be offered: an empty text when it can, otherwise why not, for the user.
QString open(const QString& folder = userDatabaseFolder());

// Whether the user's database folder holds a database: without one, a certificate file can still
// sign (openForFiles).
bool hasDatabase(const QString& folder = userDatabaseFolder());
// Opens NSS for signing from a certificate file: on the user's database where there is one,
// otherwise on none at all, which settles NSS for the process (a database made afterwards is seen
// at the next start). An empty text when it can, otherwise why not, for the user.
QString openForFiles(const QString& folder = userDatabaseFolder());
// Why no signing at all can be offered, not even from a certificate file: empty when it can. Opens
// NSS as open() does and no further.
QString fileSigningUnavailable(const QString& folder = userDatabaseFolder());
// Every certificate in the database's tokens that may sign: one with its private key beside it,
// or, on a token that is still locked, any certificate that is not an authority's.
QList<SigningCertificate> signingCertificates();

enum class Unlock
{
    Unlocked,
    WrongPassword,
    Failed,
};

// Logs in to the certificate's token with the password, wiping it afterwards. A token that needs
// no password is unlocked at once. Failed also covers a token that was removed.
Unlock unlock(const SigningCertificate& certificate, Secret& password);

// Logs out of the certificate's token, where it needed a password, so the key is locked again.
void lock(const SigningCertificate& certificate);

} // namespace CertificateStore
