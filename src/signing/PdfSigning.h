#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

class FileSystemCalls;

// What goes into one signature: whose key, the visible box and the signature's properties.
struct SignatureRequest
{
    // NSS nickname of the certificate; its token must be unlocked already.
    QString nickname;
    // The certificate itself: the signed file must name this one as its signer.
    QByteArray certificateDer;
    QString reason;
    QString location;
    QString boxText;
    // Zero-based page and the box on it, as fractions of the page from its top left corner.
    int page = 0;
    QRectF box;
};

// Signs `unsignedPdf` (an incremental update holding a detached CMS signature over SHA-256 and the
// visible box) into a temporary file beside `target`, opens that file again and confirms that the
// signature covers the whole document, is valid and is the requested certificate's; only then is
// the file renamed over `target`. Throws a CommandError (an IoError for file failures); nothing is
// left beside the target and an older file there stays as it was.
void writeSignedPdf(const QByteArray& unsignedPdf, const SignatureRequest& request, const QString& target,
                    FileSystemCalls& calls);

// Whether the document's last signature is valid, covers all of the document but the signature
// itself, and was made with `certificateDer` (any certificate when empty).
bool lastSignatureIsValid(const QString& path, const QByteArray& certificateDer = QByteArray());
