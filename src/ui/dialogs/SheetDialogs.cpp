/*
 * Asks which sheet file to write or read, and whether an import may go ahead. Both file questions
 * set up a QFileDialog and pass it to runFileDialog(), which returns the chosen path or an empty
 * text; reviewImport() passes the plan to ImportSummaryDialog.
 */
#include "SheetDialogs.h"

#include "sheets/SheetData.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/ImportSummaryDialog.h"

#include <QFileDialog>

namespace {

const QString kExportTitle = QStringLiteral("Exportar planilha");
const QString kImportTitle = QStringLiteral("Importar planilha");
const QStringList kExportFilters = {QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                                    QStringLiteral("Planilha do LibreOffice (*.ods)"),
                                    QStringLiteral("Texto separado por ponto e vírgula (*.csv)")};
// Same order as kExportFilters, since askExportFile() uses a filter's index to pick its suffix.
const QStringList kExportSuffixes = {QStringLiteral(".xlsx"), QStringLiteral(".ods"), QStringLiteral(".csv")};
const QString kImportFilter = QStringLiteral("Planilhas (*.xlsx *.ods *.csv)");

} // namespace

QString SheetDialogs::askExportFile(const QString& suggestedName)
{
    // The documents folder is only the starting point: runFileDialog() replaces it with the last
    // folder remembered for this object name, if that still exists.
    QFileDialog dialog(m_parent, kExportTitle, documentsFolder());
    dialog.setObjectName(QStringLiteral("exportSheetDialog"));
    // Replacing is confirmed through the program's own message box, after the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(kExportFilters);
    dialog.selectFile(suggestedName);
    QString chosen = runFileDialog(dialog, m_parent);
    // A name typed without an extension takes the one of the format chosen in the list.
    if (!chosen.isEmpty() && !sheetFormatForFileName(chosen)) {
        // With the LibreOffice filter, index 1, "precos" becomes "precos.ods". A filter not found
        // gives -1, and value() then falls back to ".xlsx".
        const qsizetype filter = kExportFilters.indexOf(dialog.selectedNameFilter());
        chosen += kExportSuffixes.value(filter, kExportSuffixes.front());
    }
    return chosen;
}

QString SheetDialogs::askImportFile()
{
    QFileDialog dialog(m_parent, kImportTitle, documentsFolder());
    dialog.setObjectName(QStringLiteral("importSheetDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kImportFilter);
    return runFileDialog(dialog, m_parent);
}

bool SheetDialogs::reviewImport(const ImportPlan& plan)
{
    const bool accepted = ImportSummaryDialog::ask(plan, m_parent);
    // Done after either answer, so the keyboard returns to the parent window.
    if (m_parent)
        m_parent->activateWindow();
    return accepted;
}
