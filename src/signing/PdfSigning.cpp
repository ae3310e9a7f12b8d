/*
 * Signs a PDF with poppler and replaces the target only once the result has been checked. The
 * bytes go from memory through poppler's converter into a temporary file in the target's folder;
 * that file is flushed to disk, opened again, checked for a valid signature by the requested
 * certificate and then renamed over the target. The order matters: a failure before the rename
 * leaves the old target untouched, and TemporaryBeside removes the temporary file as the exception
 * passes.
 */
#include "PdfSigning.h"

// NSS names a struct member "slots", which Qt's keyword macros would turn into something else.
#undef slots
#include <cert.h>
#include <cms.h>

#include "common/CommandError.h"
#include "common/FileSystemCalls.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kNaoAssinou = QStringLiteral("Não foi possível assinar o PDF com este certificado.");
const QString kNaoConfirmou =
    QStringLiteral("A assinatura do PDF gravado não pôde ser confirmada; o arquivo não foi salvo.");

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0644;

// The temporary file poppler writes into, removed unless it was renamed over the target.
class TemporaryBeside
{
public:
    // Creates the file empty and closes it, so the name is taken before poppler writes to it.
    // O_EXCL refuses a name that exists; only that error leads to another try with a new random
    // number. The number 42 gives ~cot0042.tmp.
    TemporaryBeside(const QByteArray& folder, mode_t mode, FileSystemCalls& calls) : m_calls(calls)
    {
        int fd = -1;
        for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
            const quint32 number = QRandomGenerator::global()->bounded(10000u);
            m_path = folder + "/~cot" + QByteArray::number(number).rightJustified(4, '0') + ".tmp";
            fd = m_calls.open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST)
                throw IoError::fromErrno(errno);
        }
        if (fd < 0)
            throw IoError::fromErrno(EEXIST);
        // The destructor does not run when a constructor throws, so the file is removed here.
        // errno is saved first because unlink may change it.
        if (m_calls.close(fd) != 0) {
            const int error = errno;
            m_calls.unlink(m_path.constData());
            throw IoError::fromErrno(error);
        }
    }
    ~TemporaryBeside()
    {
        if (!m_kept)
            m_calls.unlink(m_path.constData());
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    const QByteArray& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    FileSystemCalls& m_calls;
    QByteArray m_path;
    bool m_kept = false;
};

// The certificate the CMS signature names as its signer. Poppler 22.12 leaves the validation's
// certificate details empty unless the whole chain is checked, so the signature is read here.
QByteArray signerCertificate(QByteArray cms)
{
    // Poppler hands the signature over without the zero padding of its /Contents, and with it the
    // end-of-contents octets of the BER the CMS encoder writes; put them back.
    cms.append(QByteArray(16, '\0'));
    // Stays empty when the message can't be decoded or names no signer or certificate;
    // lastSignatureIsValid then sees a mismatch with the requested certificate.
    QByteArray der;
    SECItem item{siBuffer, reinterpret_cast<unsigned char*>(cms.data()), unsigned(cms.size())};
    NSSCMSMessage* message = NSS_CMSMessage_CreateFromDER(&item, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!message)
        return der;
    NSSCMSContentInfo* content = NSS_CMSMessage_ContentLevel(message, 0);
    auto* signedData = content ? static_cast<NSSCMSSignedData*>(NSS_CMSContentInfo_GetContent(content)) : nullptr;
    NSSCMSSignerInfo* signer = signedData ? NSS_CMSSignedData_GetSignerInfo(signedData, 0) : nullptr;
    CERTCertificate* certificate =
        signer ? NSS_CMSSignerInfo_GetSigningCertificate(signer, CERT_GetDefaultCertDB()) : nullptr;
    if (certificate)
        der = QByteArray(reinterpret_cast<const char*>(certificate->derCert.data), int(certificate->derCert.len));
    // The certificate belongs to the message, so its DER has to be copied before this call.
    NSS_CMSMessage_Destroy(message);
    return der;
}

void syncFile(const QByteArray& path, FileSystemCalls& calls)
{
    const int fd = calls.open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0)
        throw IoError::fromErrno(errno);
    if (calls.fsync(fd) != 0) {
        const int error = errno;
        calls.close(fd);
        throw IoError::fromErrno(error);
    }
    if (calls.close(fd) != 0)
        throw IoError::fromErrno(errno);
}

} // namespace

bool lastSignatureIsValid(const QString& path, const QByteArray& certificateDer)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    // A file that can't be loaded, is locked or holds no signature counts as not valid; no
    // exception is thrown for it here.
    if (!document || document->isLocked())
        return false;
    const std::vector<std::unique_ptr<Poppler::FormFieldSignature>> signatures = document->signatures();
    if (signatures.empty())
        return false;
    // The certificate's chain is the reader's business; here the question is whether the bytes
    // carry the signature that was made.
    const Poppler::SignatureValidationInfo info =
        signatures.back()->validate(Poppler::FormFieldSignature::ValidateWithoutOCSPRevocationCheck);
    if (info.signatureStatus() != Poppler::SignatureValidationInfo::SignatureValid || !info.signsTotalDocument())
        return false;
    // Both sides are complete DER encodings, so equality means the same certificate, not just the
    // same name.
    return certificateDer.isEmpty() || signerCertificate(info.signature()) == certificateDer;
}

void writeSignedPdf(const QByteArray& unsignedPdf, const SignatureRequest& request, const QString& target,
                    FileSystemCalls& calls)
{
    const QFileInfo info(target);
    const QByteArray targetPath = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    mode_t mode = kNewFileMode;
    struct stat old;
    // lstat looks at the entry itself, not at what a link points to. ENOENT only means there is no
    // older file, and `mode` then stays kNewFileMode.
    if (::lstat(targetPath.constData(), &old) == 0) {
        // A link would make us replace some other file; a folder is no place for a PDF.
        if (S_ISLNK(old.st_mode) || S_ISDIR(old.st_mode))
            throw IoError(IoError::AccessDenied);
        // Keeps the permission bits and drops the file type: 0100640 becomes 0640.
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw IoError::fromErrno(errno);
    }

    // Lies in the target's folder because rename can replace a file only within one file system.
    TemporaryBeside temporary(folder, mode, calls);
    const QString temporaryName = QFile::decodeName(temporary.path());
    {
        // The inner scope ends the converter and the document before the file is synced and opened
        // again.
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(unsignedPdf);
        if (!document)
            throw CommandError(kNaoAssinou);
        const std::unique_ptr<Poppler::PDFConverter> converter = document->pdfConverter();
        converter->setOutputFileName(temporaryName);
        Poppler::PDFConverter::NewSignatureData data;
        data.setCertNickname(request.nickname);
        data.setPage(request.page);
        data.setBoundingRectangle(request.box);
        data.setSignatureText(request.boxText);
        data.setReason(request.reason);
        data.setLocation(request.location);
        data.setFontSize(7);
        data.setFontColor(Qt::black);
        data.setBorderColor(Qt::darkGray);
        data.setBorderWidth(0.75);
        data.setBackgroundColor(Qt::white);
        data.setFieldPartialName(QStringLiteral("Assinatura"));
        if (!converter->sign(data))
            throw CommandError(kNaoAssinou);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    syncFile(temporary.path(), calls);
    if (!lastSignatureIsValid(temporaryName, request.certificateDer))
        throw CommandError(kNaoConfirmou);
    if (calls.rename(temporary.path().constData(), targetPath.constData()) != 0)
        throw IoError::fromErrno(errno);
    // After the rename the temporary name is gone, so the destructor must not unlink it, even when
    // the folder sync below throws.
    temporary.keep();
    if (calls.syncFolder(folder.constData()) != 0)
        throw IoError::fromErrno(errno);
}
