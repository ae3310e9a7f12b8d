// "Preços anteriores" of the "Cotação" menu: the sequence lives in the core.
#include "ui/mainwindow/MainWindow.h"

#include "commands/CommandContext.h"
#include "commands/PriceMemoryCommands.h"
#include "ui/pricememory/PriceMemoryDialogs.h"

void MainWindow::Precosanteriores1Click()
{
    runCommand([this] {
        hideHelpOverlay();
        if (!m_priceMemoryWindows && !m_ownPriceMemoryWindows)
            m_ownPriceMemoryWindows = std::make_unique<PriceMemoryDialogs>(this);
        applyPreviousPrices(commandContext(), m_priceMemoryWindows ? *m_priceMemoryWindows : *m_ownPriceMemoryWindows);
    });
}
