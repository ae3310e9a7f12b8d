#pragma once

class SheetCommandWindows;
struct CommandContext;

// "Exportar planilha..." and "Importar planilha...": the sequences of sheets/SheetCommands, run
// on the command's context and the real file system.
void exportSheet(const CommandContext& context, SheetCommandWindows& windows);
void importSheet(const CommandContext& context, SheetCommandWindows& windows);
