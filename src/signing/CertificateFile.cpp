/*
 * Imports a PKCS#12 file into a throwaway NSS database and hands back an object that keeps that
 * database open for as long as it lives. The static open() runs the whole path: it makes sure NSS
 * is running, reads the file, creates the folder, token and database password, then decodes the
 * file into the token and picks the certificate that has a key. Folder and slot belong to the
 * object from the moment they exist, so an early return undoes them through the destructor. The
 * caller's password is wiped on the way out, whether or not the import worked.
 */
#include "CertificateFile.h"

#include "common/BoundedRead.h"

#include "signing/CertificateStore.h"
#include "signing/NssCertificate.h"
#include "signing/Secret.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <p12.h>
#include <p12plcy.h>
#include <secerr.h>
#include <secmod.h>

#include <string.h>

namespace {

const char kNicknameWithoutName[] = "Certificado do arquivo";

// Each file gets a token name of its own: NSS finds tokens by name, and an earlier file's token
// may still be closing.
QString nextTokenName()
{
    // Starts at 0 and the old value is returned, so the first token is number 1. Relaxed order is
    // enough because the numbers only have to differ.
    static QAtomicInt counter;
    return QStringLiteral("Arquivo de certificado %1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// RAM-backed where the desktop offers one, so the key's encrypted copy never reaches a disk.
QString privateTemporaryRoot()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
}

// PKCS#12 passwords are BMPStrings: UTF-16 big-endian with a closing zero character. NSS turns
// them back into UTF-8 itself for files encrypted with PBES2.
std::vector<unsigned char> pkcs12Password(const Secret& password)
{
    const QString text = QString::fromUtf8(password.c_str());
    std::vector<unsigned char> bytes;
    // Reserving the full size keeps the vector from reallocating, which would leave unwiped pieces
    // of the password on the heap. "ab" takes 2 * 2 + 2 = 6 bytes: 00 61 00 62 00 00.
    bytes.reserve(size_t(text.size()) * 2 + 2);
    for (QChar c : text) {
        bytes.push_back(static_cast<unsigned char>(c.unicode() >> 8));
        bytes.push_back(static_cast<unsigned char>(c.unicode() & 0xff));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    QString copy = text;
    wipeText(copy);
    return bytes;
}

void wipe(std::vector<unsigned char>& bytes)
{
    if (!bytes.empty())
        explicit_bzero(bytes.data(), bytes.size());
}

SECItem* nicknameForUnnamed(SECItem* oldNickname, PRBool* cancel, void*)
{
    *cancel = PR_FALSE;
    // Keep a name the file gave; name a certificate that came without one.
    if (oldNickname && oldNickname->len > 0)
        return nullptr;
    const unsigned length = unsigned(strlen(kNicknameWithoutName));
    // One byte more than the length holds the closing zero, which len leaves out.
    SECItem* nickname = SECITEM_AllocItem(nullptr, nullptr, length + 1);
    if (!nickname)
        return nullptr;
    memcpy(nickname->data, kNicknameWithoutName, length + 1);
    nickname->len = length;
    return nickname;
}

void enablePkcs12Ciphers()
{
    for (long cipher : {PKCS12_RC2_CBC_40, PKCS12_RC2_CBC_128, PKCS12_RC4_40, PKCS12_RC4_128, PKCS12_DES_56,
                        PKCS12_DES_EDE3_168, PKCS12_AES_CBC_128, PKCS12_AES_CBC_192, PKCS12_AES_CBC_256})
        SEC_PKCS12EnableCipher(cipher, PR_TRUE);
}

// Ties the decoder context to a scope, so that every return from the import finishes it. The
// context is null when NSS could not start one, hence the check of get() before use.
class Decoder
{
public:
    Decoder(SECItem* password, PK11SlotInfo* slot)
        : m_context(SEC_PKCS12DecoderStart(password, slot, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    {
    }
    ~Decoder()
    {
        if (m_context)
            SEC_PKCS12DecoderFinish(m_context);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    SEC_PKCS12DecoderContext* get() const { return m_context; }

private:
    SEC_PKCS12DecoderContext* m_context;
};

} // namespace

CertificateFile::CertificateFile() = default;

CertificateFile::~CertificateFile()
{
    close();
}

// Also runs on a half-opened object, where the slot may still be null. The order matters: the
// database has to be closed before its folder is deleted, and the slot reference is given up only
// after the last call that uses it.
void CertificateFile::close()
{
    if (m_slot) {
        PK11_Logout(m_slot);
        SECMOD_CloseUserDB(m_slot);
        PK11_FreeSlot(m_slot);
        m_slot = nullptr;
    }
    m_folder.reset();
}

std::unique_ptr<CertificateFile> CertificateFile::open(const QString& path, Secret& password, Status& status)
{
    // The default for every early return below that sets no status of its own.
    status = Status::Failed;
    // Has to come before any other NSS call here, since it is what initialises the library.
    if (!CertificateStore::openForFiles().isEmpty()) {
        password.wipe();
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) {
        password.wipe();
        status = Status::Unreadable;
        return nullptr;
    }
    // A failed read and an empty file both end up as empty contents, and so as Unreadable.
    QByteArray contents = readBounded(file, kMaxBytes).value_or(QByteArray());
    if (contents.isEmpty()) {
        password.wipe();
        status = Status::Unreadable;
        return nullptr;
    }

    std::unique_ptr<CertificateFile> result(new CertificateFile);
    result->m_folder = std::make_unique<QTemporaryDir>(privateTemporaryRoot() + QStringLiteral("/cotacao-XXXXXX"));
    if (!result->m_folder->isValid()) {
        password.wipe();
        return nullptr;
    }
    const QString token = nextTokenName();
    const QByteArray spec =
        QStringLiteral("configdir='sql:%1' tokenDescription='%2'").arg(result->m_folder->path(), token).toUtf8();
    result->m_slot = SECMOD_OpenUserDB(spec.constData());
    if (!result->m_slot) {
        password.wipe();
        return nullptr;
    }
    // The key is stored encrypted under a password nobody knows, made here and forgotten at once.
    QByteArray random(32, '\0');
    // Fills 32 bytes as 8 words of 32 bits. The hex form has 64 characters and no zero byte, so it
    // passes whole as a C string.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    QByteArray databasePassword = random.toHex();
    explicit_bzero(random.data(), size_t(random.size()));
    // A new database first needs its password set; the check then logs in to the token, which the
    // import needs to store the key.
    const bool ready = (!PK11_NeedUserInit(result->m_slot) ||
                        PK11_InitPin(result->m_slot, "", databasePassword.constData()) == SECSuccess) &&
                       PK11_CheckUserPassword(result->m_slot, databasePassword.constData()) == SECSuccess;
    explicit_bzero(databasePassword.data(), size_t(databasePassword.size()));
    if (!ready) {
        password.wipe();
        return nullptr;
    }

    enablePkcs12Ciphers();
    std::vector<unsigned char> passwordBytes = pkcs12Password(password);
    password.wipe();
    // Only points into passwordBytes, so the vector must not be resized or destroyed while the
    // decoder uses it.
    SECItem passwordItem{siBuffer, passwordBytes.data(), unsigned(passwordBytes.size())};
    {
        // Declared after result, so it is destroyed first, and the decoder is finished while its
        // slot is still open.
        Decoder decoder(&passwordItem, result->m_slot);
        bool read =
            decoder.get() && SEC_PKCS12DecoderUpdate(decoder.get(), reinterpret_cast<unsigned char*>(contents.data()),
                                                     unsigned(contents.size())) == SECSuccess;
        if (read && SEC_PKCS12DecoderVerify(decoder.get()) != SECSuccess) {
            read = false;
            // The error code is read straight after the failed check, before another NSS call can
            // replace it. Any other failure counts as Unreadable.
            if (PORT_GetError() == SEC_ERROR_BAD_PASSWORD) {
                wipe(passwordBytes);
                status = Status::WrongPassword;
                return nullptr;
            }
        }
        // The order is fixed: bags are validated, and nicknames settled, before they can be
        // imported.
        read = read && SEC_PKCS12DecoderValidateBags(decoder.get(), nicknameForUnnamed) == SECSuccess &&
               SEC_PKCS12DecoderImportBags(decoder.get()) == SECSuccess;
        wipe(passwordBytes);
        explicit_bzero(contents.data(), size_t(contents.size()));
        if (!read) {
            status = Status::Unreadable;
            return nullptr;
        }
    }

    CERTCertList* certificates = PK11_ListCertsInSlot(result->m_slot);
    bool found = false;
    if (certificates) {
        for (CERTCertListNode* node = CERT_LIST_HEAD(certificates); !CERT_LIST_END(node, certificates);
             node = CERT_LIST_NEXT(node)) {
            // Certificates of issuers packed in the same file have no key here and are passed
            // over; the first one with a key is taken. The key found is a reference of our own,
            // needed only as proof, so it is released at once.
            SECKEYPrivateKey* key = PK11_FindPrivateKeyFromCert(result->m_slot, node->cert, nullptr);
            if (!key)
                continue;
            SECKEY_DestroyPrivateKey(key);
            result->m_certificate = describeCertificate(node->cert, result->m_slot);
            found = true;
            break;
        }
        CERT_DestroyCertList(certificates);
    }
    // Also reached when the token lists no certificates at all.
    if (!found) {
        status = Status::NoKey;
        return nullptr;
    }
    status = Status::Opened;
    return result;
}
