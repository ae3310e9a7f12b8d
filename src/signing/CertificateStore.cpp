#include "CertificateStore.h"

#include "signing/NssCertificate.h"
#include "signing/Secret.h"

#include <poppler-form.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <nss.h>
#include <secmod.h>
#include <secerr.h>

namespace {

const QString kSemNss = QStringLiteral("Esta instalação não tem como assinar: a biblioteca poppler foi compilada "
                                       "sem NSS.");
const QString kSemBanco = QStringLiteral(
    "Não há banco de certificados em %1. Importe o certificado A1 (.pfx) com pk12util ou registre o cartão A3 "
    "com modutil (veja \"Assinar a proposta\" no manual).");
const QString kBancoIlegivel = QStringLiteral("Não foi possível abrir o banco de certificados em %1.");

// Settled once NSS has been opened: poppler opens it only once per process.
QString& openedReason()
{
    static QString reason;
    return reason;
}

bool& opened()
{
    static bool done = false;
    return done;
}

PK11SlotInfo* findToken(const QString& name)
{
    return PK11_FindSlotByName(name.toUtf8().constData());
}

bool hasKey(PK11SlotInfo* slot, CERTCertificate* certificate)
{
    SECKEYPrivateKey* key = PK11_FindPrivateKeyFromCert(slot, certificate, nullptr);
    if (!key)
        return false;
    SECKEY_DestroyPrivateKey(key);
    return true;
}

void unloadCardModules()
{
    if (!NSS_IsInitialized())
        return;
    QList<SECMODModule*> cards;
    SECMODListLock* lock = SECMOD_GetDefaultModuleListLock();
    SECMOD_GetReadLock(lock);
    for (SECMODModuleList* item = SECMOD_GetDefaultModuleList(); item; item = item->next) {
        if (!item->module->internal)
            cards.append(SECMOD_ReferenceModule(item->module));
    }
    SECMOD_ReleaseReadLock(lock);
    for (SECMODModule* module : cards) {
        SECMOD_UnloadUserModule(module);
        SECMOD_DestroyModule(module);
    }
}

} // namespace

namespace CertificateStore {

QString userDatabaseFolder()
{
    return QDir::homePath() + QStringLiteral("/.pki/nssdb");
}

bool hasDatabase(const QString& folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/cert9.db"));
}

QString open(const QString& folder)
{
    if (opened())
        return openedReason();
    opened() = true;
    QString& reason = openedReason();
    reason.clear();
    if (!Poppler::hasNSSSupport()) {
        reason = kSemNss;
        return reason;
    }
    const QString shown = QDir::toNativeSeparators(folder);
    if (!hasDatabase(folder)) {
        // Not settled: NSS is still closed, and a database the user makes while the program runs
        // is found the next time a preview asks.
        opened() = false;
        reason = kSemBanco.arg(shown);
        return reason;
    }
    // The program logs in to a token itself, with the password typed in its own dialog, before
    // poppler signs; should NSS still ask, nobody answers rather than some other window asking.
    Poppler::setNSSPasswordCallback([](const char*) -> char* { return nullptr; });
    Poppler::setNSSDir(folder);
    if (!NSS_IsInitialized()) {
        reason = kBancoIlegivel.arg(shown);
        return reason;
    }
    // Poppler closes NSS from an exit handler, after the card modules' own static objects have
    // been destroyed (SoftHSM crashes there). The card modules are let go with the application.
    qAddPostRoutine(unloadCardModules);
    return reason;
}

QString fileSigningUnavailable(const QString& folder)
{
    const QString reason = open(folder);
    // Unsettled means no database yet: a file can sign all the same.
    return opened() ? reason : QString();
}

QString openForFiles(const QString& folder)
{
    const QString reason = open(folder);
    if (reason.isEmpty() || opened())
        return reason;
    // No database of the user's: NSS runs on none, and each file brings a database of its own.
    opened() = true;
    Poppler::setNSSPasswordCallback([](const char*) -> char* { return nullptr; });
    Poppler::setNSSDir(folder);
    if (!NSS_IsInitialized() && NSS_NoDB_Init(nullptr) != SECSuccess) {
        openedReason() = kBancoIlegivel.arg(QDir::toNativeSeparators(folder));
        return openedReason();
    }
    openedReason().clear();
    qAddPostRoutine(unloadCardModules);
    return QString();
}

QList<SigningCertificate> signingCertificates()
{
    QList<SigningCertificate> result;
    if (!open().isEmpty())
        return result;
    PK11SlotList* tokens = PK11_GetAllTokens(CKM_INVALID_MECHANISM, PR_FALSE, PR_FALSE, nullptr);
    if (!tokens)
        return result;
    for (PK11SlotListElement* element = tokens->head; element; element = element->next) {
        PK11SlotInfo* slot = element->slot;
        // The built-in roots are authorities only.
        if (!PK11_IsPresent(slot) || PK11_HasRootCerts(slot))
            continue;
        const bool locked = PK11_NeedLogin(slot) && !PK11_IsLoggedIn(slot, nullptr);
        CERTCertList* certificates = PK11_ListCertsInSlot(slot);
        if (!certificates)
            continue;
        for (CERTCertListNode* node = CERT_LIST_HEAD(certificates); !CERT_LIST_END(node, certificates);
             node = CERT_LIST_NEXT(node)) {
            CERTCertificate* certificate = node->cert;
            if (CERT_IsCACert(certificate, nullptr))
                continue;
            // A locked card hides its keys until the PIN is given: its certificates are listed and
            // the key is looked for when it signs.
            if (!locked && !hasKey(slot, certificate))
                continue;
            result.append(describeCertificate(certificate, slot));
        }
        CERT_DestroyCertList(certificates);
    }
    PK11_FreeSlotList(tokens);
    return result;
}

Unlock unlock(const SigningCertificate& certificate, Secret& password)
{
    PK11SlotInfo* slot = findToken(certificate.token);
    if (!slot) {
        password.wipe();
        return Unlock::Failed;
    }
    Unlock result = Unlock::Unlocked;
    if (PK11_NeedLogin(slot) && !PK11_IsLoggedIn(slot, nullptr)) {
        if (PK11_CheckUserPassword(slot, password.c_str()) != SECSuccess)
            result = PORT_GetError() == SEC_ERROR_BAD_PASSWORD ? Unlock::WrongPassword : Unlock::Failed;
    }
    password.wipe();
    PK11_FreeSlot(slot);
    return result;
}

void lock(const SigningCertificate& certificate)
{
    PK11SlotInfo* slot = findToken(certificate.token);
    if (!slot)
        return;
    if (PK11_NeedLogin(slot))
        PK11_Logout(slot);
    PK11_FreeSlot(slot);
}

} // namespace CertificateStore
