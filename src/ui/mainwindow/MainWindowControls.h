#pragma once

#include "ui/eventrules/LazyControl.h"
#include "ui/mainwindow/DescriptionBox.h"

#include <QList>

#include <functional>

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
// view shows is decided by the handlers; this only builds them as designed. The header view, the
// status bar and the menu are built with the window; the product view, the search view and the
// help overlay the first time one of their controls is reached for, each exactly as if it had been
// built with the window (geometry, fonts, stacking and tab order).
struct MainWindowControls
{
    enum class View
    {
        Product,
        Search,
        Help,
    };

    MainWindowControls();
    MainWindowControls(const MainWindowControls&) = delete;
    MainWindowControls& operator=(const MainWindowControls&) = delete;

    // Header view: built with the window (one label table serves every view, hence the wrapper)
    LazyControl<QLabel> cidade;
    LazyControl<QLabel> fornecedor;
    LazyControl<QLabel> processo;
    LazyControl<QLabel> tipo;
    LazyControl<QLabel> cnpj_cpf;

    // Product view
    LazyControl<QLabel> cod;
    LazyControl<QLabel> prod;
    LazyControl<QLabel> unid;
    LazyControl<QLabel> quant;
    LazyControl<QLabel> l_cod;
    LazyControl<QLabel> l_prod;
    LazyControl<QLabel> l_un;
    LazyControl<QLabel> l_quan;
    LazyControl<QLabel> l_vr_unitario;
    LazyControl<QLabel> l_marca;
    LazyControl<QLabel> l_vr_total;
    LazyControl<QLabel> vr_total;
    LazyControl<QLabel> Cont_prod;
    LazyControl<QLineEdit> vr_unitario;
    LazyControl<QLineEdit> marca;
    LazyControl<QPushButton> prox;
    LazyControl<QPushButton> volta;
    LazyControl<QPushButton> anterior;
    LazyControl<DescriptionBox> desc;

    // Search view
    LazyControl<QLabel> lab_cod_ent;
    LazyControl<QLineEdit> ed_cod_ent;
    LazyControl<QPushButton> bt_busca_prd_nome;

    // Help overlay and status bar
    LazyControl<QPlainTextEdit> Memo1;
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
    QAction* Exportarplanilha1 = nullptr;
    QAction* Importarplanilha1 = nullptr;
    QAction* Precosanteriores1 = nullptr;
    QMenu* cotacaoMenu = nullptr;
    QMenu* relatoriosMenu = nullptr;

    QList<QLabel*> headerLabels() const;
    // What the product view shows, in the order "Voltar" hides it.
    QList<QWidget*> productViewControls() const;
    QList<QAction*> topLevelItems() const;

    // The header view and the status bar on the client area; the other views wait until needed.
    void build(QWidget* client);
    void buildMenu(QMenuBar* menuBar);
    bool isBuilt(View view) const;
    void buildAllViews();
    // Runs right after a view's controls are built, before whoever reached for them goes on: the
    // window wires their handlers there.
    std::function<void(View)> viewBuilt;

private:
    void buildView(View view);
    void buildProductControls();
    void buildSearchControls();
    void buildHelpOverlay();
    // Restores the designed stacking (later in the design lies above) and tab order among the
    // controls built so far.
    void arrange();
    LazyView& lazyView(View view);

    QWidget* m_client = nullptr;
    LazyView m_productView{[this] { buildView(View::Product); }};
    LazyView m_searchView{[this] { buildView(View::Search); }};
    LazyView m_helpOverlay{[this] { buildView(View::Help); }};
};

// Client area of the window, status bar included; the menu bar lies outside it.
inline constexpr int kClientWidth = 533;
inline constexpr int kClientHeight = 378;
