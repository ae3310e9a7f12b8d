#pragma once

#include <QString>

class FileSystemCalls;
struct CommandContext;
struct ImportPlan;

// The windows the spreadsheet commands ask through: the program's file dialogs and import summary,
// or a test's answers.
class SheetCommandWindows
{
public:
    virtual ~SheetCommandWindows() = default;
    // The file to write, chosen starting from `suggestedName`; empty when cancelled.
    virtual QString askExportFile(const QString& suggestedName) = 0;
    // The sheet to read; empty when cancelled.
    virtual QString askImportFile() = 0;
    // Shows what the import would do; true only when the user chose to import. A plan without
    // changes is only shown.
    virtual bool reviewImport(const ImportPlan& plan) = 0;
};

inline const QString kImportUnreadable = QStringLiteral("Não foi possível ler a planilha: %1");
inline const QString kImportNoColumns = QStringLiteral("A planilha não tem as colunas CÓD. e VALOR UNIT.");
inline const QString kImportOtherBid =
    QStringLiteral("Esta planilha foi exportada para outra licitação (processo %1). Deseja importar assim mesmo?");
inline const QString kSheetReplace = QStringLiteral("O arquivo %1 já existe.\rDeseja substituí-lo?");
inline const QString kSheetWritten = QStringLiteral("Planilha gravada: %1");
inline const QString kReadingSheet = QStringLiteral("Lendo a planilha...");

// "Exportar planilha...": converts when needed, loads the products and descriptions, asks where,
// confirms replacing a file and writes the sheet. The tables are unloaded however it ends.
void exportSheet(const CommandContext& context, SheetCommandWindows& windows, FileSystemCalls& calls);
// The same on the real file system.
void exportSheet(const CommandContext& context, SheetCommandWindows& windows);

// "Importar planilha...": converts when needed, loads the products, reads the chosen sheet, shows
// what would change and, when the user agrees, keeps dados.cot as dados.bak and writes the new one.
// Nothing is written before the user agrees; the tables are unloaded however it ends.
void importSheet(const CommandContext& context, SheetCommandWindows& windows);
