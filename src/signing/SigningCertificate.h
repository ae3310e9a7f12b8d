#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A certificate that may sign, as the list and the checks see it.
struct SigningCertificate
{
    // How NSS finds it: "Token:nickname" for a card or a file's temporary database, the bare
    // nickname in the user's own database.
    QString nickname;
    QString holder;
    QString cnpj;
    QString cpf;
    QString issuer;
    QDateTime validFrom;
    QDateTime validUntil;
    // The key usage allows signing documents (digitalSignature or nonRepudiation), or the
    // certificate does not restrict its key.
    bool keyMaySign = true;
    // Its key sits behind a password that has not been given yet.
    bool needsPassword = false;
    // The name of the token (database, card or file) that holds it.
    QString token;
    // Held by the user's own database rather than by a card or token.
    bool inUserDatabase = false;
    QByteArray der;

    QString cnpjCpf() const { return cnpj.isEmpty() ? cpf : cnpj; }
};
