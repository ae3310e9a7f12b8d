// The spreadsheet commands of the "Cotação" menu: the sequences live in the core.
#include "MainWindow.h"

#include "common/FileSystemCalls.h"
#include "SheetDialogs.h"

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
        exportarPlanilha(m_state, m_medium, progress(), m_prompter, windowsOf(m_sheetWindows, m_ownSheetWindows, this),
                         FileSystemCalls::system());
    });
}

void MainWindow::Importarplanilha1Click()
{
    runCommand([this] {
        hideHelpOverlay();
        importarPlanilha(m_state, m_medium, progress(), m_prompter, windowsOf(m_sheetWindows, m_ownSheetWindows, this));
    });
}
