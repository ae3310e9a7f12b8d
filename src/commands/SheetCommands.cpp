#include "SheetCommands.h"

#include "commands/ImportPlan.h"
#include "commands/SheetExport.h"
#include "common/Conversions.h"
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

const QString kCargaProdutos = QStringLiteral("P");
const QString kUnknownType = QStringLiteral("o arquivo não é uma planilha .xlsx, .ods ou .csv");

void loadProducts(QuotationState& state, const Medium& medium, ProgressReporter& progress)
{
    if (precisaConverter(state, medium))
        cria_tab_produtos(state, medium, progress);
    carrega_matriz(state, medium, progress, kCargaProdutos);
}

} // namespace

void exportarPlanilha(QuotationState& state, const Medium& medium, ProgressReporter& progress, Prompter& prompter,
                      SheetCommandWindows& windows, FileSystemCalls& calls)
{
    const UnloadAtEnd unload(state);
    loadProducts(state, medium, progress);
    const QString chosen = windows.askExportFile(defaultExportFileName(state.cabecalho.processo));
    if (chosen.isEmpty())
        return;
    const ExportTarget target = exportTargetFor(chosen);
    if (QFileInfo::exists(target.path) && !prompter.confirm(kSheetReplace.arg(QDir::toNativeSeparators(target.path))))
        return;
    writeExportFile(exportSheetFor(state), target, calls);
    prompter.information(kSheetWritten.arg(QDir::toNativeSeparators(target.path)));
}

void importarPlanilha(QuotationState& state, const Medium& medium, ProgressReporter& progress, Prompter& prompter,
                      SheetCommandWindows& windows)
{
    const UnloadAtEnd unload(state);
    loadProducts(state, medium, progress);
    const QString path = windows.askImportFile();
    if (path.isEmpty())
        return;

    const std::optional<SheetFormat> format = sheetFormatForFileName(path);
    if (!format) {
        prompter.error(kImportUnreadable + kUnknownType);
        return;
    }
    progress.beginPhase(kReadingSheet);
    QString error;
    const QByteArray bytes = readSheetFile(path, &error);
    if (!error.isEmpty()) {
        progress.close();
        prompter.error(kImportUnreadable + error);
        return;
    }
    const SheetReadResult read = readSheet(bytes, *format);
    if (!read.document) {
        progress.close();
        prompter.error(kImportUnreadable + read.error);
        return;
    }
    const SheetTable* table = importedTable(*read.document);
    const std::optional<ImportColumns> columns = table ? findImportColumns(*table) : std::nullopt;
    if (!columns) {
        progress.close();
        prompter.error(kImportNoColumns);
        return;
    }
    const ImportPlan plan = planImport(*table, *columns, state.mat_prod, state.qt_prod);
    progress.close();

    const std::optional<QString> processo = exportedProcess(*read.document);
    if (processo && *processo != retira_brancos(state.cabecalho.processo) &&
        !prompter.confirm(kImportOtherBid.arg(*processo)))
        return;
    if (!windows.reviewImport(plan) || !plan.hasChanges())
        return;

    backUpWorkingFile(medium);
    applyImport(plan, state.mat_prod);
    grava_dados(state, medium, progress);
    progress.close();
    prompter.information(plan.doneLine());
}
