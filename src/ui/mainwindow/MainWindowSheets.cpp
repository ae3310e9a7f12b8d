// The spreadsheet commands of the "Cotação" menu: the sequences live in the core.
#include "ui/mainwindow/MainWindow.h"

#include "commands/CommandContext.h"
#include "commands/SheetCommands.h"
#include "ui/dialogs/SheetDialogs.h"

#include <QPlainTextEdit>

void MainWindow::setSheetWindows(SheetCommandWindows* windows)
{
    m_sheetWindows = windows;
}

namespace {

SheetCommandWindows& windowsOf(SheetCommandWindows* chosen, std::unique_ptr<SheetCommandWindows>& own, QWidget* parent)
{
    if (chosen)
        return *chosen;
    if (!own)
        own = std::make_unique<SheetDialogs>(parent);
    return *own;
}

} // namespace

void MainWindow::hideHelpOverlay()
{
    // The help may lie over the header view; an overlay never built has nothing to hide.
    if (QPlainTextEdit* memo = m_controls.Memo1.ifBuilt())
        memo->hide();
}

void MainWindow::Exportarplanilha1Click()
{
    runCommand([this] {
        hideHelpOverlay();
        exportSheet(commandContext(), windowsOf(m_sheetWindows, m_ownSheetWindows, this));
    });
}

void MainWindow::Importarplanilha1Click()
{
    runCommand([this] {
        hideHelpOverlay();
        importSheet(commandContext(), windowsOf(m_sheetWindows, m_ownSheetWindows, this));
    });
}
