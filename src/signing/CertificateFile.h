#pragma once

#include "signing/SigningCertificate.h"

#include <QString>

#include <memory>

class Secret;
class QTemporaryDir;
struct PK11SlotInfoStr;

// A certificate file (.pfx, .p12) opened for one signing. Its key goes into a database of its own
// in a private temporary folder (mode 0700), under a random password that exists only in this
// process; the user's database never sees it. Closing removes the database and the folder.
class CertificateFile
{
public:
    enum class Status
    {
        Opened,
        WrongPassword,
        // Not a PKCS#12 file NSS can read, too large, or unreadable.
        Unreadable,
        // The file holds certificates but no private key.
        NoKey,
        // The temporary database could not be made.
        Failed,
    };

    ~CertificateFile();
    CertificateFile(const CertificateFile&) = delete;
    CertificateFile& operator=(const CertificateFile&) = delete;

    // Opens the file with its password, wiping the password afterwards. Null unless Opened.
    static std::unique_ptr<CertificateFile> open(const QString& path, Secret& password, Status& status);

    const SigningCertificate& certificate() const { return m_certificate; }

    // Files larger than this are no certificate files.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

private:
    CertificateFile();
    void close();

    std::unique_ptr<QTemporaryDir> m_folder;
    PK11SlotInfoStr* m_slot = nullptr;
    SigningCertificate m_certificate;
};
