#pragma once

#include <QDateTime>
#include <QString>

struct SigningCertificate;

// Why this certificate may not sign now, or an empty text when it may: not yet valid, expired, or
// a key whose usage excludes signing documents.
QString signingRefusal(const SigningCertificate& certificate, const QDateTime& now);

// The question asked before signing with a certificate of someone other than the registered
// supplier, or an empty text when the numbers agree (or either is unknown).
QString otherHolderQuestion(const SigningCertificate& certificate, const QString& registeredCnpjCpf);

// The text of the visible signature box.
QString signatureBoxText(const SigningCertificate& certificate, const QDateTime& when);

// The reason offered for signing a report of this bid process: the proposal's, or, for another
// report, its title ("Conferência de preços — processo %1").
QString defaultSigningReason(const QString& processo, const QString& reportTitle = QString());

// The name offered for the signed copy of a report saved as `reportFileName`.
QString signedPdfFileName(const QString& reportFileName);
