/*
 * Asks for the file of a sheet export or import and puts an import plan before the user for
 * approval. Each file dialog is set up by its own method and then run by runDialog, which adds the
 * shared behaviour and turns a cancel into an empty string. After a dialog closes, the parent
 * window, if there is one, is made active again.
 */
#include "SheetDialogs.h"

#include "ui/ImportSummaryDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kExportTitle = QStringLiteral("Exportar planilha");
const QString kImportTitle = QStringLiteral("Importar planilha");
const QStringList kExportFilters = {QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                                    QStringLiteral("Planilha do LibreOffice (*.ods)"),
                                    QStringLiteral("Texto separado por ponto e vírgula (*.csv)")};
const QString kImportFilter = QStringLiteral("Planilhas (*.xlsx *.ods *.csv)");

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the system names no documents folder or the one it names
    // doesn't exist.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder;
}

QString runDialog(QFileDialog& dialog, QWidget* parent)
{
    // Qt's own dialog: the same on every desktop, and one a test can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The name is what the user came to type: give its field the keyboard once the dialog is up.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // This waits for the event loop that exec() starts below. With the dialog as its context
        // the call is dropped if the dialog goes first, so the captured reference is not used
        // after that.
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

} // namespace

QString SheetDialogs::askExportFile(const QString& suggestedName)
{
    QFileDialog dialog(m_parent, kExportTitle, documentsFolder());
    dialog.setObjectName(QStringLiteral("exportSheetDialog"));
    // Replacing is confirmed through the program's own message box, after the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The chosen filter isn't passed back and no default suffix is set: a name typed without an
    // extension is returned without one.
    dialog.setNameFilters(kExportFilters);
    dialog.selectFile(suggestedName);
    return runDialog(dialog, m_parent);
}

QString SheetDialogs::askImportFile()
{
    QFileDialog dialog(m_parent, kImportTitle, documentsFolder());
    dialog.setObjectName(QStringLiteral("importSheetDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Takes one file that already exists, so a mistyped name keeps the dialog open.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kImportFilter);
    return runDialog(dialog, m_parent);
}

bool SheetDialogs::reviewImport(const ImportPlan& plan)
{
    const bool accepted = ImportSummaryDialog::ask(plan, m_parent);
    if (m_parent)
        m_parent->activateWindow();
    return accepted;
}
