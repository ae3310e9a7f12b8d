#include "MainWindow.h"

#include "commands/CommandContext.h"
#include "commands/PriceMemoryCommands.h"
#include "commands/ProductCommands.h"
#include "commands/SheetCommands.h"
#include "commands/SupplierCommand.h"
#include "common/AppTitle.h"
#include "common/CommandError.h"
#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/Prompter.h"
#include "products/QuotationState.h"
#include "products/TypedEntry.h"
#include "ui/dialogs/SupplierDialog.h"
#include "ui/eventrules/ButtonKeys.h"
#include "ui/eventrules/EditTextRule.h"
#include "ui/eventrules/HiddenFocusGuard.h"
#include "ui/eventrules/ModalActivation.h"
#include "ui/eventrules/OverlayFocusGuard.h"
#include "ui/eventrules/ScreenCentre.h"
#include "ui/eventrules/SelectAllOnFocus.h"
#include "ui/eventrules/ShortcutPriority.h"
#include "ui/eventrules/StatusHints.h"
#include "ui/eventrules/TypedCharFilter.h"
#include "ui/mainwindow/PriceTextRule.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStatusBar>

#include <exception>

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");

} // namespace

MainWindow::MainWindow(QuotationState& state, const Medium& medium, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state), m_medium(medium),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kAppTitle);
    setStatusTip(kAppTitle);

    auto* client = m_client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The area takes the keyboard when the control that had it is hidden (HiddenFocusGuard), and a
    // screen reader announces it then.
    client->setAccessibleName(kAppTitle);
    QFont windowFont(kSansSerif);
    windowFont.setPixelSize(11);
    client->setFont(windowFont);
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    m_controls.build(client);
    m_controls.buildMenu(menuBar());
    // Fixed size: the client area as designed plus the menu bar above it.
    setFixedSize(sizeHint());
    scrollWhereTooLarge();

    installPlatformLayer();
    m_controls.viewBuilt = [this](MainWindowControls::View view) { wireView(view); };
    FormCreate();
}

MainWindow::~MainWindow() = default;

void MainWindow::scrollWhereTooLarge()
{
    const QSize room = screenRoom(this);
    if (room.isEmpty() || (width() <= room.width() && height() <= room.height()))
        return;
    // Large text on a small screen: the designed area scrolls inside a window the screen can hold,
    // and the status bar leaves it for the window's foot, where its messages stay in sight.
    QSize wanted = size() + QSize(0, m_controls.StatusBar1->height());
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (wanted.height() > room.height())
        wanted.rwidth() += barWidth;
    if (wanted.width() > room.width())
        wanted.rheight() += barWidth;
    takeCentralWidget();
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("clientScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(m_client);
    setCentralWidget(scroller);
    // Its designed height: the window is not yet polished, and a smaller hint would clip its text.
    m_controls.StatusBar1->setMinimumHeight(m_controls.StatusBar1->height());
    setStatusBar(m_controls.StatusBar1);
    setFixedSize(wanted.boundedTo(room));
    // Whatever takes the keyboard is scrolled into view, also when the program moves it there.
    connect(qApp, &QApplication::focusChanged, scroller, [this, scroller](QWidget*, QWidget* now) {
        if (now && now != m_client && m_client->isAncestorOf(now))
            scroller->ensureWidgetVisible(now);
    });
}

CommandContext MainWindow::commandContext()
{
    return {m_state, m_medium, m_prompter, progress()};
}

void MainWindow::setProgress(ProgressReporter* progress)
{
    m_progress = progress ? progress : &m_noProgress;
}

std::optional<SupplierEntry> MainWindow::askSupplier(const QString& nome, const QString& cnpj_cpf)
{
    return SupplierDialog::ask(m_prompter, this, nome, cnpj_cpf);
}

QWidget* MainWindow::centralWidget()
{
    m_controls.buildAllViews();
    return m_client;
}

void MainWindow::installPlatformLayer()
{
    const MainWindowControls& c = m_controls;

    m_hints = new StatusHints(this);
    m_hints->watch(m_client);
    for (QWidget* child : m_client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        m_hints->watch(child);
    m_hints->watchMenuBar(menuBar());
    m_hints->watchMenu(c.cotacaoMenu);
    m_hints->watchMenu(c.relatoriosMenu);

    m_shortcuts = new ShortcutPriority(c.topLevelItems(), this);
    m_focusGuard = HiddenFocusGuard::install(m_client);
    ModalActivation::install(this);

    connect(c.Sair1, &QAction::triggered, this, &MainWindow::Sair1Click);
    connect(c.Fornecedor1, &QAction::triggered, this, &MainWindow::Fornecedor1Click);
    connect(c.Cotao2, &QAction::triggered, this, &MainWindow::Cotao2Click);
    connect(c.Recomear1, &QAction::triggered, this, &MainWindow::Recomear1Click);
    connect(c.Cotaopelocdigo1, &QAction::triggered, this, &MainWindow::Cotaopelocdigo1Click);
    connect(c.Cotaopelonome1, &QAction::triggered, this, &MainWindow::Cotaopelonome1Click);
    connect(c.Ajuda1, &QAction::triggered, this, &MainWindow::Ajuda1Click);
    connect(c.Listagem1, &QAction::triggered, this, &MainWindow::Listagem1Click);
    connect(c.Conferncia1, &QAction::triggered, this, &MainWindow::Conferncia1Click);
    connect(c.Propostafinal1, &QAction::triggered, this, &MainWindow::Propostafinal1Click);
    connect(c.Exportarplanilha1, &QAction::triggered, this, &MainWindow::Exportarplanilha1Click);
    connect(c.Importarplanilha1, &QAction::triggered, this, &MainWindow::Importarplanilha1Click);
    connect(c.Precosanteriores1, &QAction::triggered, this, &MainWindow::Precosanteriores1Click);
}

void MainWindow::wireView(MainWindowControls::View view)
{
    using View = MainWindowControls::View;
    const MainWindowControls& c = m_controls;
    QList<QWidget*> added;
    if (view == View::Product)
        added = c.productViewControls();
    else if (view == View::Search)
        added = {c.lab_cod_ent, c.ed_cod_ent, c.bt_busca_prd_nome};
    else
        added = {c.Memo1};

    // Each control gets its filters in the same order as every other: the later a filter is
    // installed, the earlier it sees an event.
    for (QWidget* control : added)
        m_hints->watch(control);
    QList<QWidget*> inputs;
    if (view == View::Product)
        inputs = {c.vr_unitario, c.marca, c.desc};
    else if (view == View::Search)
        inputs = {c.ed_cod_ent};
    else
        inputs = {c.Memo1};
    for (QWidget* input : inputs)
        m_shortcuts->watch(input);
    for (QWidget* control : added)
        m_focusGuard->watch(control);

    switch (view) {
    case View::Product:
        for (QLineEdit* edit : {c.vr_unitario, c.marca})
            SelectAllOnFocus::install(edit);
        // The brand reaches dados.cot, whose fields are split at commas, and the proposal, which
        // quotes it between double quotes: neither character gets in, typed or pasted.
        c.marca->setValidator(new EditTextRule(true, kBrandRefusedCharacters, c.marca));
        // Only 20 characters are stored: the edit never shows a brand longer than the one saved.
        c.marca->setMaxLength(dad_prod::MarcaLength);
        // A pasted price passes the rules of a typed one: "1E400" or "-5" never become a stored value.
        m_priceRule = PriceTextRule::install(c.vr_unitario);
        m_priceRule->onRefused([this](const QString& reason) { refusePriceChange(reason); });
        for (QPushButton* button : {c.prox, c.volta, c.anterior})
            ButtonKeys::install(button);
        TypedCharFilter::install(c.vr_unitario, [this](ushort& key) { vr_unitarioKeyPress(key); });
        TypedCharFilter::install(c.marca, [this](ushort& key) { marcaKeyPress(key); });
        TypedCharFilter::install(c.desc, [](ushort&) {});
        connect(c.prox, &QPushButton::clicked, this, &MainWindow::proxClick);
        connect(c.anterior, &QPushButton::clicked, this, &MainWindow::anteriorClick);
        connect(c.volta, &QPushButton::clicked, this, &MainWindow::voltaClick);
        connect(c.vr_unitario, &QLineEdit::textChanged, this, &MainWindow::vr_unitarioChange);
        connect(c.marca, &QLineEdit::textChanged, this, &MainWindow::marcaChange);
        break;
    case View::Search:
        SelectAllOnFocus::install(c.ed_cod_ent);
        c.ed_cod_ent->setValidator(new EditTextRule(true, QString(), c.ed_cod_ent));
        ButtonKeys::install(c.bt_busca_prd_nome);
        TypedCharFilter::install(c.ed_cod_ent, [this](ushort& key) { ed_cod_entKeyPress(key); });
        connect(c.bt_busca_prd_nome, &QPushButton::clicked, this, &MainWindow::bt_busca_prd_nomeClick);
        break;
    case View::Help:
        TypedCharFilter::install(c.Memo1, [this](ushort& key) { Memo1KeyPress(key); });
        OverlayFocusGuard::install(c.Memo1);
        break;
    }
}

void MainWindow::runCommand(const std::function<void()>& command)
{
    ++m_commandDepth;
    try {
        command();
    } catch (const CommandError& error) {
        showError(error);
    } catch (const std::exception& error) {
        showError(CommandError(QString::fromLocal8Bit(error.what())));
    }
    if (--m_commandDepth == 0) {
        m_progress->close();
        // An end requested while the command waited for the user is taken up once it is over.
        if (m_endPending) {
            m_endPending = false;
            QMetaObject::invokeMethod(this, &MainWindow::endOnSignal, Qt::QueuedConnection);
        }
    }
}

void MainWindow::showError(const CommandError& error)
{
    // The progress window must not stay over a window that waits for the box to be answered.
    m_progress->close();
    m_prompter.errorBox(error);
}

void MainWindow::FormCreate()
{
    runCommand([this] { formCreateSteps(); });
}

void MainWindow::formCreateSteps()
{
    m_state.fornecedor_ok = false;
    bool loaded = false;
    try {
        loaded = carregaCabecalho(m_state, m_medium, *this);
    } catch (const CommandError&) {
        // The header failed after the supplier test passed: the window opens with its labels as
        // they were, but hints and help work.
        if (m_state.fornecedor_ok) {
            routeHints();
            m_state.tela_ajuda = 1;
        }
        throw;
    }
    if (!m_state.fornecedor_ok)
        return;
    if (!loaded) {
        routeHints();
        m_state.tela_ajuda = 1;
        return;
    }
    showHeader();
}

void MainWindow::showHeader()
{
    routeHints();
    m_state.tela_ajuda = 1;
    m_state.prod_sel = 0;
    const dad_cab& cab = m_state.cabecalho;
    m_controls.fornecedor->setText(retira_brancos(cab.fornecedor));
    m_controls.cidade->setText(retira_brancos(cab.cidade));
    m_controls.processo->setText(retira_brancos(cab.processo));
    m_controls.tipo->setText(retira_brancos(cab.tipo));
    m_controls.cnpj_cpf->setText(retira_brancos(cab.cnpj_cpf));
}

void MainWindow::routeHints()
{
    if (m_hintsRouted)
        return;
    m_hintsRouted = true;
    connect(m_hints, &StatusHints::hintChanged, this, &MainWindow::ApplicationEvents1Hint);
    ApplicationEvents1Hint(m_hints->currentHint());
}

void MainWindow::ApplicationEvents1Hint(const QString& hint)
{
    m_controls.statusPanel->setText(hint);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    centreOnScreen(this);
    // The supplier dialog may have had the keyboard before: take it back, also where no window
    // manager hands it over.
    activateWindow();
    FormShow();
}

void MainWindow::FormShow()
{
    if (m_state.fornecedor_ok) {
        // Asked over the shown window: prices typed in a session that never reached "Voltar".
        QMetaObject::invokeMethod(
            this,
            [this] {
                runCommand([this] {
                    if (offerJournalRecovery(commandContext()))
                        showHeader();
                });
            },
            Qt::QueuedConnection);
        return;
    }
    // Closed from the event loop: the window must finish showing before it can go away.
    m_closeAllowed = true;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Only "Sair" ends the program; the window manager's close (Alt+F4) is ignored.
    if (m_closeAllowed)
        event->accept();
    else
        event->ignore();
}

void MainWindow::Sair1Click()
{
    m_closeAllowed = true;
    close();
}

void MainWindow::Fornecedor1Click()
{
    runCommand([this] {
        m_controls.Memo1->hide();
        askAndChangeSupplier(commandContext(), *this, [this] { showHeader(); });
    });
}

void MainWindow::setActiveControl(QWidget* control)
{
    // Moved by the program's own key rules: shown as keyboard focus, so a button that Enter has just
    // reached draws its focus frame.
    control->setFocus(Qt::ShortcutFocusReason);
    // Also when the window is not active yet and the focus-in comes later.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void MainWindow::setHint(QWidget* control, const QString& hint)
{
    m_hints->setHint(control, hint);
}

void MainWindow::setHeaderViewShown(bool shown)
{
    for (QLabel* label : m_controls.headerLabels())
        label->setVisible(shown);
    const MainWindowControls& c = m_controls;
    for (QAction* item : {c.Relatrios1, c.Recomear1, c.Sair1, c.Cotao1, c.Fornecedor1})
        item->setEnabled(shown);
}

dad_prod* MainWindow::currentRow()
{
    const qint32 row = m_state.prod_atual;
    if (row < 0 || row >= m_state.mat_prod.size())
        return nullptr;
    return &m_state.mat_prod[row];
}
