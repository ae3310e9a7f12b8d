/*
 * Asks for a file name, confirms the replacement of an existing file and writes a recorded report
 * there as PDF. savePdfInteractively runs the steps in that order and stops at the first that
 * yields nothing. Its empty result covers a cancelled dialog, a refused replacement and a save
 * that ended in a CommandError alike.
 */
#include "PdfSaving.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "reports/PdfOutput.h"
#include "ui/QtTextsInPortuguese.h"
#include "ui/ReportPrinting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

QString askPdfFileName(const QString& title, const QString& objectName, const QString& fileName, QWidget* parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be unset or name a folder that doesn't exist; the home folder
    // stands in then.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(parent, title, folder);
    dialog.setObjectName(objectName);
    // Qt's own dialog: the same on every desktop, and one a test can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Replacing is confirmed through the program's own message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
    // Added to a name typed without an extension: "proposta" comes back as "proposta.pdf", so
    // mayReplace checks the name that will be written.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    showDatesInPortuguese(dialog);
    dialog.selectFile(fileName.isEmpty() ? QStringLiteral("relatorio.pdf") : fileName);
    // The name is what the user came to type: give its field the keyboard once the dialog is up.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Looks the field up by the name it has inside Qt's own dialog; a native dialog would have
        // no such child.
        if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    });
    const int answer = dialog.exec();
    if (parent)
        parent->activateWindow();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool mayReplace(const QString& path, Prompter& prompter)
{
    // A path that is still free passes without a question.
    return !QFileInfo::exists(path) ||
           prompter.confirm(
               QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?").arg(QDir::toNativeSeparators(path)));
}

QString savePdfInteractively(const RecordedReport& report, const QString& fileName, Prompter& prompter, QWidget* parent,
                             const QString& title)
{
    const QString path =
        askPdfFileName(QStringLiteral("Salvar PDF"), QStringLiteral("savePdfDialog"), fileName, parent);
    if (path.isEmpty() || !mayReplace(path, prompter))
        return QString();
    try {
        saveReportPdf(report, title.isEmpty() ? QString::fromLatin1(kPrintJobTitle) : title, path);
    } catch (const CommandError& error) {
        // Only a CommandError ends here in a message box; any other exception goes on to the
        // caller.
        prompter.errorBox(error);
        return QString();
    }
    return path;
}
