// The main menu: top-level items with their hints and shortcuts, and the two submenus.
#include "ui/mainwindow/MainWindowControls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Finishes an action that the menu or the menu bar has already created and returns the same
// pointer, so one expression adds the item, names it and fills its member. Without a shortcut
// argument the empty key sequence leaves the item with no shortcut of its own; the titles and
// items of the two submenus go this way.
QAction* makeItem(QAction* action, const char* name, const QString& hint, const QKeySequence& shortcut = {})
{
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

// Qt adds items in the order of the calls, so moving a block here moves the item on screen. The
// menus and actions belong to their Qt parents: the members are plain pointers, valid while the
// menu bar lives, and must not be deleted. A second call would append a second set of items and
// leave the members pointing at it.
void MainWindowControls::buildMenu(QMenuBar* menuBar)
{
    // The submenus' shortcuts (Ctrl+C, Ctrl+R) had no command of their own, so they get none here.
    cotacaoMenu = menuBar->addMenu(QStringLiteral("&Cotação"));
    // The menu and its title action share one object name, so a lookup by name has to ask for the
    // type as well, QMenu or QAction.
    cotacaoMenu->setObjectName(QStringLiteral("Cotao1"));
    // The action of a submenu is its title in the bar, so Cotao1 carries the hint of the title and
    // disabling it closes off the whole submenu.
    Cotao1 =
        makeItem(cotacaoMenu->menuAction(), "Cotao1", QStringLiteral("Clique aqui para fazer a sua cotação de preços"));
    // The letter after "&" must be unique within its own menu only: "C" serves both the title in
    // the bar and this item inside the popup.
    Cotao2 = makeItem(cotacaoMenu->addAction(QStringLiteral("&Cotação Geral")), "Cotao2",
                      QStringLiteral("Cotação de preços geral"));
    Cotaopelocdigo1 = makeItem(cotacaoMenu->addAction(QStringLiteral("Co&tação pelo código")), "Cotaopelocdigo1",
                               QStringLiteral("Encontrar um produto pelo seu código"));
    Cotaopelonome1 = makeItem(cotacaoMenu->addAction(QStringLiteral("Cotação pelo &nome")), "Cotaopelonome1",
                              QStringLiteral("Encontrar um produto pelo seu nome ou parte dele"));
    cotacaoMenu->addSeparator();
    Exportarplanilha1 =
        makeItem(cotacaoMenu->addAction(QStringLiteral("&Exportar planilha...")), "Exportarplanilha1",
                 QStringLiteral("Grava os produtos numa planilha para preencher os preços fora do programa"));
    Importarplanilha1 = makeItem(cotacaoMenu->addAction(QStringLiteral("&Importar planilha...")), "Importarplanilha1",
                                 QStringLiteral("Lê preços e marcas de uma planilha preenchida"));
    Precosanteriores1 =
        makeItem(cotacaoMenu->addAction(QStringLiteral("&Preços anteriores...")), "Precosanteriores1",
                 QStringLiteral("Sugere preços das suas propostas anteriores e da sua tabela de preços"));

    relatoriosMenu = menuBar->addMenu(QStringLiteral("&Relatórios"));
    relatoriosMenu->setObjectName(QStringLiteral("Relatrios1"));
    Relatrios1 =
        makeItem(relatoriosMenu->menuAction(), "Relatrios1", QStringLiteral("Clique aqui para emitir os relatórios"));
    Listagem1 = makeItem(relatoriosMenu->addAction(QStringLiteral("&Listagem de produtos")), "Listagem1",
                         QStringLiteral("Listagem de todos os produtos desta licitação"));
    Conferncia1 = makeItem(relatoriosMenu->addAction(QStringLiteral("&Conferência de preços")), "Conferncia1",
                           QStringLiteral("Listagem para conferência dos preços cotados"));
    Propostafinal1 = makeItem(relatoriosMenu->addAction(QStringLiteral("Impressão da &Proposta final")),
                              "Propostafinal1", QStringLiteral("Impressão da proposta dinal de preços"));

    // From here on the items sit directly in the bar, with no submenu, so choosing one triggers
    // its action at once. "R&ecomeçar" answers to Alt+E through its mnemonic and to Ctrl+E through
    // its shortcut.
    Recomear1 = makeItem(menuBar->addAction(QStringLiteral("R&ecomeçar")), "Recomear1",
                         QStringLiteral("Apagar todos os preços digitados"), QKeySequence(Qt::CTRL | Qt::Key_E));
    Fornecedor1 = makeItem(menuBar->addAction(QStringLiteral("&Fornecedor")), "Fornecedor1",
                           QStringLiteral("Altera dados do fornecedor"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Ajuda1 = makeItem(menuBar->addAction(QStringLiteral("&Ajuda")), "Ajuda1",
                      QStringLiteral("Clique aqui para exibir a ajuda"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Sair1 = makeItem(menuBar->addAction(QStringLiteral("&Sair")), "Sair1",
                     QStringLiteral("Clique aqui para sair do sistema"), QKeySequence(Qt::CTRL | Qt::Key_S));
}
