/*
 * Takes the user from choosing a certificate to a signed PDF on disk. The signing dialog yields a
 * signer, a reason and a location, a second prompt yields the path, and only then is the report
 * signed and written. An empty result means that the user cancelled or that saving failed, the
 * failure having been shown already.
 */
#include "SignedPdfSaving.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "signing/CertificateStore.h"
#include "signing/SignedReport.h"
#include "signing/Signer.h"
#include "signing/SigningTexts.h"
#include "ui/reportwindows/PdfSaving.h"
#include "ui/reportwindows/ReportPrinting.h"
#include "ui/signingwindow/SigningDialog.h"

#include <QDir>

namespace {

const QString kAssinadoESalvo = QStringLiteral("PDF assinado e salvo em %1.");

} // namespace

QString saveSignedPdfInteractively(const RecordedReport& report, const SigningContext& context, const QString& fileName,
                                   Prompter& prompter, QWidget* parent)
{
    std::unique_ptr<Signer> signer;
    QString reason;
    QString location;
    {
        SigningDialog dialog(CertificateStore::signingCertificates(), context.fornecedorCnpjCpf, context.processo,
                             prompter, parent, context.title);
        // Without a database of the user's the list is empty and a certificate file still signs.
        dialog.setListNote(CertificateStore::open());
        const int answer = dialog.exec();
        if (parent)
            parent->activateWindow();
        if (answer != QDialog::Accepted)
            return QString();
        // Ownership moves out here because the dialog is destroyed at the end of this block,
        // before the file name is asked.
        signer = dialog.takeSigner();
        reason = dialog.reason();
        location = dialog.location();
    }
    const QString path =
        askPdfFileNameToWrite(QStringLiteral("Salvar PDF assinado"), QStringLiteral("saveSignedPdfDialog"),
                              signedPdfFileName(fileName), prompter, parent);
    if (path.isEmpty())
        return QString();
    try {
        saveSignedReport(report, context.title.isEmpty() ? QString::fromLatin1(kPrintJobTitle) : context.title,
                         signer->certificate(), reason, location, path, QDateTime::currentDateTime());
    } catch (const IoError& error) {
        // Handled apart from CommandError because this message is built with the path.
        prompter.errorBox(saveFailed(path, error));
        return QString();
    } catch (const CommandError& error) {
        prompter.errorBox(error);
        return QString();
    }
    // Released before the message box, so the signer does not stay alive while the user reads it.
    signer.reset();
    prompter.information(kAssinadoESalvo.arg(QDir::toNativeSeparators(path)));
    return path;
}
