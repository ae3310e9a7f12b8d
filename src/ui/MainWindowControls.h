#pragma once

#include "ui/DescriptionBox.h"

#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// Every control and menu item of the main window, under the system's own names. Which of them a
// view shows is decided by the handlers; this only builds them as designed.
struct MainWindowControls
{
    // Header view
    QLabel* cidade = nullptr;
    QLabel* fornecedor = nullptr;
    QLabel* processo = nullptr;
    QLabel* tipo = nullptr;
    QLabel* cnpj_cpf = nullptr;

    // Product view
    QLabel* cod = nullptr;
    QLabel* prod = nullptr;
    QLabel* unid = nullptr;
    QLabel* quant = nullptr;
    QLabel* l_cod = nullptr;
    QLabel* l_prod = nullptr;
    QLabel* l_un = nullptr;
    QLabel* l_quan = nullptr;
    QLabel* l_vr_unitario = nullptr;
    QLabel* l_marca = nullptr;
    QLabel* l_vr_total = nullptr;
    QLabel* vr_total = nullptr;
    QLabel* Cont_prod = nullptr;
    QLineEdit* vr_unitario = nullptr;
    QLineEdit* marca = nullptr;
    QPushButton* prox = nullptr;
    QPushButton* volta = nullptr;
    QPushButton* anterior = nullptr;
    DescriptionBox* desc = nullptr;

    // Search view
    QLabel* lab_cod_ent = nullptr;
    QLineEdit* ed_cod_ent = nullptr;
    QPushButton* bt_busca_prd_nome = nullptr;

    // Help overlay and status bar
    QPlainTextEdit* Memo1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanel = nullptr;

    // Menu: top-level items, then the items of the two submenus
    QAction* Cotao1 = nullptr;
    QAction* Relatrios1 = nullptr;
    QAction* Recomear1 = nullptr;
    QAction* Fornecedor1 = nullptr;
    QAction* Ajuda1 = nullptr;
    QAction* Sair1 = nullptr;
    QAction* Cotao2 = nullptr;
    QAction* Cotaopelocdigo1 = nullptr;
    QAction* Cotaopelonome1 = nullptr;
    QAction* Listagem1 = nullptr;
    QAction* Conferncia1 = nullptr;
    QAction* Propostafinal1 = nullptr;
    QMenu* cotacaoMenu = nullptr;
    QMenu* relatoriosMenu = nullptr;

    QList<QLabel*> headerLabels() const;
    // What the product view shows, in the order "Voltar" hides it.
    QList<QWidget*> productViewControls() const;
    QList<QAction*> topLevelItems() const;

    // The client area's controls in creation order (later ones lie above earlier ones).
    static MainWindowControls build(QWidget* client);
    void buildMenu(QMenuBar* menuBar);
};

// Client area of the window, status bar included; the menu bar lies outside it.
inline constexpr int kClientWidth = 533;
inline constexpr int kClientHeight = 378;
