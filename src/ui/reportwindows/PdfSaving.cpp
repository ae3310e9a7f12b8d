/*
 * Takes a PDF from the question of where to save it to the written file. savePdfInteractively asks
 * for a path through askPdfFileNameToWrite, which repeats the save dialog until the name is free,
 * its replacement is agreed or the user cancels. The report is then written, and a failure becomes
 * an error box. An empty string stands for both cancel and failure, so callers need one test.
 */
#include "PdfSaving.h"

#include "common/CommandError.h"
#include "common/Prompter.h"
#include "reports/PdfOutput.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/reportwindows/ReportPrinting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QString askPdfFileName(const QString& title, const QString& objectName, const QString& fileName, QWidget* parent)
{
    QFileDialog dialog(parent, title, documentsFolder());
    dialog.setObjectName(objectName);
    // Replacing is confirmed through the program's own message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Documentos PDF (*.pdf)"));
    // Completes a name typed without an extension: "proposta" becomes "proposta.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(fileName.isEmpty() ? QStringLiteral("relatorio.pdf") : fileName);
    return runFileDialog(dialog, parent);
}

bool mayReplace(const QString& path, Prompter& prompter)
{
    // The question is asked only if the file exists; a new name passes without a prompt.
    return !QFileInfo::exists(path) ||
           prompter.confirm(
               QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?").arg(QDir::toNativeSeparators(path)));
}

QString askPdfFileNameToWrite(const QString& title, const QString& objectName, const QString& fileName,
                              Prompter& prompter, QWidget* parent)
{
    QString offered = fileName;
    for (;;) {
        const QString path = askPdfFileName(title, objectName, offered, parent);
        // The empty path of a cancelled dialog is tested first, so it ends the loop without
        // reaching the replace question.
        if (path.isEmpty() || mayReplace(path, prompter))
            return path;
        // Not that file: the user picks another name, not the whole command again.
        offered = QFileInfo(path).fileName();
    }
}

QString savePdfInteractively(const RecordedReport& report, const QString& fileName, Prompter& prompter, QWidget* parent,
                             const QString& title)
{
    const QString path = askPdfFileNameToWrite(QStringLiteral("Salvar PDF"), QStringLiteral("savePdfDialog"), fileName,
                                               prompter, parent);
    if (path.isEmpty())
        return QString();
    try {
        // Without a title the document takes the print job's name. Errors are caught around the
        // writing alone, and the path is returned only if nothing was thrown.
        saveReportPdf(report, title.isEmpty() ? QString::fromLatin1(kPrintJobTitle) : title, path);
    } catch (const IoError& error) {
        prompter.errorBox(saveFailed(path, error));
        return QString();
    } catch (const CommandError& error) {
        prompter.errorBox(error);
        return QString();
    }
    return path;
}
