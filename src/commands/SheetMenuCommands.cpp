/*
 * Unpacks the command context for the two sheet sequences; only the export is also handed the
 * system's file calls.
 */
#include "SheetMenuCommands.h"

#include "commands/CommandContext.h"
#include "commands/SheetCommands.h"
#include "common/FileSystemCalls.h"

void exportSheet(const CommandContext& c, SheetCommandWindows& windows)
{
    exportarPlanilha(c.state, c.medium, c.progress, c.prompter, windows, FileSystemCalls::system());
}

void importSheet(const CommandContext& c, SheetCommandWindows& windows)
{
    importarPlanilha(c.state, c.medium, c.progress, c.prompter, windows);
}
