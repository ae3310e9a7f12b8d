// The commands of the "Relatórios" menu: product listing, price check and final proposal.
#include "ui/mainwindow/MainWindow.h"

#include "commands/CommandContext.h"
#include "commands/ReportCommands.h"

#include <QLabel>

ReportHeaderTexts MainWindow::reportHeader() const
{
    // Read when the pages are drawn, so a supplier change shows at once.
    const MainWindowControls& c = m_controls;
    return {c.cidade->text(), c.fornecedor->text(), c.processo->text(), c.tipo->text()};
}

void MainWindow::runReportCommand(void (*command)(const CommandContext&, const ReportRun&))
{
    // Without a report component attached there is nowhere to print: the commands do nothing at
    // all, so the proposal file is never written for a proposal that cannot be printed.
    if (!m_reports)
        return;
    runCommand([this, command] {
        command(commandContext(), ReportRun{*m_reports, [this] { return reportHeader(); }});
    });
}

void MainWindow::Listagem1Click()
{
    runReportCommand(listProducts);
}

void MainWindow::Conferncia1Click()
{
    runReportCommand(checkPrices);
}

void MainWindow::Propostafinal1Click()
{
    runReportCommand(issueFinalProposal);
}
