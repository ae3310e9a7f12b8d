/*
 * Moves quotations between the loaded product tables and a spreadsheet file. Export builds a sheet
 * from the state and writes it to the chosen target. Import reads the file, finds its columns and
 * builds a plan against the loaded rows; the rows and the working file change only after the plan
 * has been accepted. Each failed step of reading ends the import with its own message.
 */
#include "SheetCommands.h"

#include "commands/CommandContext.h"
#include "commands/ImportPlan.h"
#include "commands/ProductLoading.h"
#include "commands/SheetExport.h"
#include "common/Conversions.h"
#include "common/FileSystemCalls.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "common/Prompter.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "sheets/SheetFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kUnknownType = QStringLiteral("o arquivo não é uma planilha .xlsx, .ods ou .csv");

} // namespace

void exportSheet(const CommandContext& c, SheetCommandWindows& windows, FileSystemCalls& calls)
{
    const UnloadAtEnd unload(c.state);
    loadProducts(c);
    const QString chosen = windows.askExportFile(defaultExportFileName(c.state.cabecalho.processo));
    if (chosen.isEmpty())
        return;
    // The target's path may differ from the chosen name, so the replace question, the write and
    // the final message all use the target.
    const ExportTarget target = exportTargetFor(chosen);
    if (QFileInfo::exists(target.path) && !c.prompter.confirm(kSheetReplace.arg(QDir::toNativeSeparators(target.path))))
        return;
    writeExportFile(exportSheetFor(c.state), target, calls);
    c.prompter.information(kSheetWritten.arg(QDir::toNativeSeparators(target.path)));
}

void exportSheet(const CommandContext& c, SheetCommandWindows& windows)
{
    exportSheet(c, windows, FileSystemCalls::system());
}

void importSheet(const CommandContext& c, SheetCommandWindows& windows)
{
    const UnloadAtEnd unload(c.state);
    loadProducts(c);
    const QString path = windows.askImportFile();
    if (path.isEmpty())
        return;

    const std::optional<SheetFormat> format = sheetFormatForFileName(path);
    if (!format) {
        c.prompter.error(kImportUnreadable.arg(kUnknownType));
        return;
    }
    c.progress.beginPhase(kReadingSheet);
    QString error;
    const QByteArray bytes = readSheetFile(path, &error);
    // The error text decides, not the bytes: an empty file read without error goes on to
    // readSheet.
    if (!error.isEmpty()) {
        c.progress.close();
        c.prompter.error(kImportUnreadable.arg(error));
        return;
    }
    const SheetReadResult read = readSheet(bytes, *format);
    if (!read.document) {
        c.progress.close();
        c.prompter.error(kImportUnreadable.arg(read.error));
        return;
    }
    const SheetTable* table = importedTable(*read.document);
    // A missing table also yields no columns, so the single check below covers both cases and
    // makes *table valid afterwards.
    const std::optional<ImportColumns> columns = table ? findImportColumns(*table) : std::nullopt;
    if (!columns) {
        c.progress.close();
        c.prompter.error(kImportNoColumns);
        return;
    }
    const ImportPlan plan = planImport(*table, *columns, c.state.mat_prod, c.state.qt_prod);
    // Closed before the question and the review window, so the progress window does not stay over
    // them.
    c.progress.close();

    const std::optional<QString> processo = exportedProcess(*read.document);
    // A sheet that names no process is imported without this question.
    if (processo && *processo != retira_brancos(c.state.cabecalho.processo) &&
        !c.prompter.confirm(kImportOtherBid.arg(*processo)))
        return;
    // The review comes first in the condition so that a plan without changes is still shown before
    // the command ends.
    if (!windows.reviewImport(plan) || !plan.hasChanges())
        return;

    // The backup precedes the change: if it throws, neither the rows nor dados.cot have been
    // touched.
    backUpWorkingFile(c.medium);
    applyImport(plan, c.state.mat_prod);
    grava_dados(c.state, c.medium, c.progress);
    c.progress.close();
    c.prompter.information(plan.doneLine());
}
